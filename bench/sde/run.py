#!/usr/bin/env python3
"""Times `vexilon-cli import-sde` on a generated export against programs that only read
the same data: on the folder against `cat` of the files the import reads (goal: at most
3 times as long), on the zip against `unzip -p` of the same entries (goal: at most 1.5
times), and reports the import's peak memory as /usr/bin/time -v gives it (goal: under
200 MB whatever the export's size).

    run.py VEXILON_CLI [--types N] [--blueprints M] [--runs R] [--work DIR]

The two commands run in turn, and the ratio is the median of the pairs' ratios. The
speed of `cat` depends on how the kernel caches the files: about 4 GB/s here over pages of
4 KB, as the generator leaves them, and about 6.5 GB/s once the files were read back from
the disk into larger pages; the figure is printed so that runs can be compared.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILES = ["_sde.jsonl", "categories.jsonl", "groups.jsonl", "marketGroups.jsonl", "types.jsonl",
         "blueprints.jsonl", "typeDogma.jsonl"]


def once(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def paired(ours, theirs, runs):
    """The median wall times of both commands and the median of their ratios, over `runs`
    pairs run in turn after one warm-up of each: taking the ratio pair by pair keeps it
    meaningful while the machine's speed drifts."""
    once(ours)
    once(theirs)
    pairs = [(once(ours), once(theirs)) for _ in range(runs)]
    return (statistics.median(a for a, _ in pairs), statistics.median(b for _, b in pairs),
            statistics.median(a / b for a, b in pairs))


def peak_mb(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=False)
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    return int(match.group(1)) / 1024 if match else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--types", type=int, default=20000)
    parser.add_argument("--blueprints", type=int, default=5000)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="sde-bench-")
    export = os.path.join(work, "export")
    archive = os.path.join(work, "eve-online-static-data-3607705-jsonl.zip")
    here = os.path.dirname(os.path.abspath(__file__))
    if not os.path.exists(archive):
        subprocess.run([sys.executable, os.path.join(here, "generate.py"), export, "--types",
                        str(args.types), "--blueprints", str(args.blueprints), "--zip", archive],
                       check=True)
    read_bytes = sum(os.path.getsize(os.path.join(export, f)) for f in FILES)
    print("export: %d types, %d blueprints; %.1f MB read of the folder, zip %.1f MB"
          % (args.types, args.blueprints, read_bytes / 1e6, os.path.getsize(archive) / 1e6))

    def program_folder(name):
        folder = os.path.join(work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        return folder

    cli = os.path.abspath(args.cli)
    rows = []
    for label, source, baseline, goal in [
            ("folder", export, ["cat"] + [os.path.join(export, f) for f in FILES], 3.0),
            ("zip", archive, ["unzip", "-p", archive] + FILES, 1.5)]:
        folder = program_folder("program-" + label)
        command = [cli, "--folder", folder, "import-sde", source]
        if subprocess.run(command, capture_output=True, check=False).returncode != 0:
            sys.exit("the import of the %s failed" % label)
        ours, theirs, ratio = paired(command, baseline, args.runs)
        rows.append((label, ours, baseline[0], theirs, ratio, goal, peak_mb(command)))
    for label, ours, name, theirs, ratio, goal, peak in rows:
        print("%-6s import %.3f s, %s %.3f s: %.2fx (goal <= %.1fx, %s); peak %.1f MB "
              "(goal < 200 MB)" % (label, ours, name, theirs, ratio, goal,
                                   "met" if ratio <= goal else "missed", peak))
    # How fast the yardstick read: the kernel may cache the files in pages of 4 KB (as
    # written by the generator) or in larger ones (once read back from the disk), and
    # `cat` is much faster over the larger. The command's own start and exit, which any
    # import pays whatever the export's size, are printed beside it.
    folder = os.path.join(work, "program-folder")
    start = statistics.median(once([cli, "--folder", folder, "help"]) for _ in range(args.runs))
    print("cat read %.1f GB/s; vexilon-cli starts and exits in %.3f s"
          % (read_bytes / rows[0][3] / 1e9, start))


if __name__ == "__main__":
    main()
