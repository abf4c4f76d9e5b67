#!/usr/bin/env python3
"""What one header adds to the compile of the files that do not include it.

    python3 bench/header-cost.py [--header H] [--every N] [--jobs J] [--runs R] [build]

Takes every Nth source of QuorvelModels/ that does not reach the header (ninja's deps of a one-object-a-file
build, such as scripts/test.sh makes), and compiles each with its own command from compile_commands.json,
as it is and with the header included first (-fsyntax-only is not used: code generation is part of
the cost). Prints each file's two times (the median of R runs) and their ratio, then the median of the
ratios and the ratio of the sums: the baseline of each figure is the same file in the same run.
"""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import headers  # noqa: E402  (scripts/headers.py: how the build's objects read their files)


def sources_without(build, header):
    units = [(unit, files) for unit, files in headers.translation_units(build) if "/QuorvelModels.dir/" in unit]
    return sorted(re.search(r"\.dir/(.*)\.o$", unit).group(1) for unit, files in units if header not in files)


def compile_time(command, directory, runs):
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run(command, cwd=directory, check=True, stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--header", default="QuorvelModels/AppModel/AppModel.h")
    parser.add_argument("--every", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 3))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build)
    commands = {os.path.relpath(entry["file"], ROOT): entry
                for entry in json.load(open(os.path.join(build, "compile_commands.json")))}
    chosen = sources_without(build, args.header)[::args.every]
    if not chosen:
        sys.exit("no model source without the header: build the models first")

    out = tempfile.mkdtemp(prefix="header-cost-")

    def measure(source):
        entry = commands[source]
        words = shlex.split(entry["command"])
        words = [w for w in words if not w.endswith("ccache")]
        output = os.path.join(out, os.path.basename(source) + ".o")
        words[words.index("-o") + 1] = output
        for flag in ("-MD", "-MF", "-MT"):
            while flag in words:
                at = words.index(flag)
                del words[at:at + (1 if flag == "-MD" else 2)]
        alone = compile_time(words, entry["directory"], args.runs)
        at = words.index("-c")
        added = words[:at] + ["-include", os.path.join(ROOT, args.header)] + words[at:]
        with_header = compile_time(added, entry["directory"], args.runs)
        return source, alone, with_header

    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(measure, chosen))
    for source, alone, with_header in sorted(results, key=lambda r: r[2] / r[1]):
        print(f"{alone:6.2f} s  {with_header:6.2f} s  {with_header / alone:5.2f}x  {source}")
    ratios = [w / a for _, a, w in results]
    alone_sum = sum(a for _, a, _ in results)
    with_sum = sum(w for _, _, w in results)
    print(f"{args.header} added to {len(results)} model files: median {statistics.median(ratios):.2f}x, "
          f"summed {alone_sum:.1f} s -> {with_sum:.1f} s ({with_sum / alone_sum:.2f}x), "
          f"worst {max(ratios):.2f}x")


if __name__ == "__main__":
    main()
