#!/usr/bin/env python3
"""Times `vexilon-cli prices` on a folder of today's game of about 1,000 types against a
stand-in of the game's web API on loopback that answers at once (server.py), and a client
that only downloads the same answers with 4 requests in flight (baseline.py). Each run of
vexilon-cli starts without a cache, so every answer is asked for. Goal: at most 1.5 times
the baseline's time.

    run.py VEXILON_CLI [--types N] [--blueprints M] [--runs R] [--work DIR]
"""

import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wall(command, runs, before=None, env=None):
    """The median wall time of `runs` runs after one warm-up."""
    times = []
    for i in range(runs + 1):
        if before:
            before()
        start = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                env=env, check=False)
        if result.returncode != 0:
            sys.exit("%s failed: %s" % (command[0], result.stderr.decode(errors="replace")))
        if i:
            times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--types", type=int, default=4400)
    parser.add_argument("--blueprints", type=int, default=1100)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    work = args.work or tempfile.mkdtemp(prefix="esi-bench-")
    cli = os.path.abspath(args.cli)
    folder = os.path.join(work, "program")
    archive = os.path.join(work, "sde.zip")
    if not os.path.exists(os.path.join(folder, "res", "Today.dat")):
        subprocess.run([sys.executable, os.path.join(here, "..", "sde", "generate.py"),
                        os.path.join(work, "export"), "--types", str(args.types),
                        "--blueprints", str(args.blueprints), "--zip", archive], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        subprocess.run([cli, "--folder", folder, "import-sde", archive], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    port = free_port()
    log = os.path.join(work, "paths.log")
    if os.path.exists(log):
        os.remove(log)
    server = subprocess.Popen([sys.executable, os.path.join(here, "server.py"), str(port), log],
                              stdout=subprocess.PIPE)
    try:
        server.stdout.readline()
        base = "http://127.0.0.1:%d" % port
        env = dict(os.environ, VEXILON_ESI_URL=base)
        cache = os.path.join(folder, "res", "ESI")
        command = [cli, "--folder", folder, "prices"]
        ours = wall(command, args.runs, before=lambda: shutil.rmtree(cache, ignore_errors=True),
                    env=env)
        with open(log, encoding="utf-8") as f:
            lines = f.read().splitlines()
        per_run = len(lines) // (args.runs + 1)
        paths = os.path.join(work, "one-run.txt")
        with open(paths, "w", encoding="utf-8") as f:
            f.write("\n".join(lines[:per_run]) + "\n")
        orders = sum(1 for line in lines[:per_run] if "/orders" in line)
        baselines = [("python", wall([sys.executable, os.path.join(here, "baseline.py"), base,
                                      paths], args.runs))]
        if shutil.which("curl"):
            config = os.path.join(work, "curl.txt")
            with open(config, "w", encoding="utf-8") as f:
                for line in lines[:per_run]:
                    f.write('url = "%s%s"\noutput = "/dev/null"\n' % (base, line))
            baselines.append(("curl", wall(["curl", "-s", "-Z", "--parallel-max", "4", "-K",
                                            config], args.runs)))
    finally:
        server.terminate()
        server.wait()
    # Against the faster of the clients that only download.
    name, theirs = min(baselines, key=lambda b: b[1])
    ratio = ours / theirs
    print("%d requests (%d types' orders, the market prices): vexilon-cli prices %.3f s; %s; "
          "%.2fx the %s baseline (goal <= 1.5x, %s)"
          % (per_run, orders, ours, ", ".join("%s %.3f s" % b for b in baselines), ratio, name,
             "met" if ratio <= 1.5 else "missed"))


if __name__ == "__main__":
    main()
