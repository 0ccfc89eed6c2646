#!/usr/bin/env python3
"""Start-up of the desktop program against a bare Qt program, side by side.

Builds `vexilon`, `vexilon-cli` and the bare program (a main window with an empty table),
imports the full game dump into a scratch program folder with `vexilon-cli import-dump`,
places every Tech 1 item in one tree node (so the main list shows them all) and then
starts both programs in turn, A B A B ..., each ending right after its first painted
window (--exit-after-first-paint). Prints the median time of each and the median of the
pairwise ratios. Goal: vexilon / bare <= 1.5.

    bench/startup.py [--runs N] [--dump DIR] [--build DIR] [--keep FOLDER] [--offscreen]

Runs under the X server of $DISPLAY, or starts Xvfb itself when there is none. Prints the
wall time and the CPU time (user + system) of both: on a busy machine the CPU time is the
steadier figure.
"""
import argparse
import csv
import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(cmd, cwd=None, env=None, check=True):
    result = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True)
    if check and result.returncode != 0:
        sys.exit(f"failed: {' '.join(cmd)}\n{result.stdout}{result.stderr}")
    return result.stdout


def prepare_folder(cli, dump, folder):
    os.makedirs(os.path.join(folder, "res"), exist_ok=True)
    os.makedirs(os.path.join(folder, "user"), exist_ok=True)
    run([cli, "import-dump", dump], cwd=folder)
    # The folder has no tree nor settings yet: their missing-file messages are expected.
    rows = csv.DictReader(io.StringIO(run([cli, "profits", "--all"], cwd=folder, check=False)))
    tech1 = sorted({int(r["t1_id"]) for r in rows})
    seed = ["category All", "subcategory All > Items", "group All > Items > Tech 1"]
    seed += [f"place {t} All > Items > Tech 1" for t in tech1]
    seed_file = os.path.join(folder, "seed.txt")
    with open(seed_file, "w") as f:
        f.write("\n".join(seed) + "\n")
    run([cli, "seed", seed_file], cwd=folder)
    # The window's settings as a first start writes them.
    run([cli, "info"], cwd=folder)
    return len(tech1)


def time_start(cmd, cwd, env):
    """Wall and CPU (user + system) seconds of one start."""
    start = time.perf_counter()
    process = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{cmd[0]} ended with {process.returncode}")
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--dump", default=os.path.join(os.environ.get(
        "VEXILON_SHARED_DATA", os.path.join(ROOT, "..", "shared", "data")), "gamedump"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--keep", help="prepare the program folder here and keep it")
    parser.add_argument("--offscreen", action="store_true",
                        help="Qt's offscreen platform instead of an X server")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.dump, "dbo_invTypes.sql")):
        sys.exit(f"no game dump in {args.dump}")
    if not os.path.isfile(os.path.join(args.build, "build.ninja")):
        run(["cmake", "-S", ROOT, "-B", args.build, "-G", "Ninja",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo"])
    run(["ninja", "-C", args.build, "vexilon", "vexilon-cli", "startup_bare_window"])
    vexilon = os.path.join(args.build, "src", "vexilon")
    cli = os.path.join(args.build, "src", "vexilon-cli")
    bare = os.path.join(args.build, "bench", "startup_bare_window")

    scratch = tempfile.mkdtemp(prefix="vexilon-startup-")
    xvfb = None
    bus = None
    try:
        folder = args.keep or os.path.join(scratch, "program")
        items = prepare_folder(cli, os.path.abspath(args.dump), folder)
        env = dict(os.environ)
        if args.offscreen:
            env["QT_QPA_PLATFORM"] = "offscreen"
        else:
            env.pop("QT_QPA_PLATFORM", None)
        if not env.get("DISPLAY") and not args.offscreen:
            display = ":97"
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten",
                                     "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            env["DISPLAY"] = display
        env["XDG_RUNTIME_DIR"] = scratch
        if not env.get("DBUS_SESSION_BUS_ADDRESS"):
            # A desktop session has its bus; without one each start would launch a bus
            # daemon of its own and time that.
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   stdout=subprocess.PIPE, text=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        a_cmd = [vexilon, "--exit-after-first-paint"]
        b_cmd = [bare, "--exit-after-first-paint"]
        # One start of each, not counted: the files are in the page cache afterwards.
        time_start(a_cmd, folder, env)
        time_start(b_cmd, folder, env)
        a, b = [], []
        for _ in range(args.runs):
            a.append(time_start(a_cmd, folder, env))
            b.append(time_start(b_cmd, folder, env))

        def ms(values):
            return (f"{statistics.median(values) * 1000:7.1f} ms "
                    f"(min {min(values) * 1000:.1f}, max {max(values) * 1000:.1f})")

        def ratio(k):
            pairs = [x[k] / y[k] for x, y in zip(a, b)]
            return (f"{statistics.median(pairs):.2f} "
                    f"(min {min(pairs):.2f}, max {max(pairs):.2f})")

        print(f"start to first painted window, {args.runs} runs each, {items} Tech 1 items "
              f"listed, on {env.get('QT_QPA_PLATFORM') or 'X display ' + env['DISPLAY']}")
        for k, what in ((0, "wall"), (1, "cpu ")):
            print(f"  {what} vexilon: {ms([x[k] for x in a])}   bare Qt: {ms([x[k] for x in b])}")
        print(f"  ratio vexilon / bare, median of pairs: wall {ratio(0)}, cpu {ratio(1)}; "
              f"goal <= 1.5")
    finally:
        if bus:
            bus.terminate()
            bus.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
