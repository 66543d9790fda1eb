#!/usr/bin/python3
"""Table loading benchmark: the player's loader beside numpy.loadtxt and a bare std::from_chars
pass, on the same generated tables, in one invocation.

    bench/run_loader_bench.py [BUILD_DIR] [--readings]
        BUILD_DIR: default build/release, built here in Release
        --readings: only the readings' table

Then the same table of 1M rows × 8 written in each of the loader's readings (tabs, commas,
semicolons, spaces, quoted cells): each one's time per byte as a ratio to the plain tab reading's,
in wall-clock and in processor time (all threads), which a busy machine does not stretch.

Each measurement runs in its own process: the best of at least 3 runs (more for small tables,
for half a second) in wall-clock time, as the loader uses every core (on a shared machine, rerun
when it is busy: only ratios within one run count); and the peak memory above the process's
starting size, as a multiple of the file's size.
"""

import argparse
import os
import subprocess
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The reference scripts' resident size, as the C++ benchmarks take theirs.
RSS = r"""
def rss():
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) * 1024
"""

# numpy.loadtxt, then whatever `then` does with the table `v`, timed like the C++ contenders.
NUMPY = r"""
import resource, sys, time
import numpy as np
""" + RSS + r"""
before = rss()
best = best_processor = 1e300
first = time.perf_counter()
runs = 0
while runs < 3 or time.perf_counter() - first < 0.5:
    start, start_processor = time.perf_counter(), time.process_time()
    v = np.loadtxt(sys.argv[1], delimiter='\t', dtype=np.float64, ndmin=2)
    exec(sys.argv[2])
    best = min(best, time.perf_counter() - start)
    best_processor = min(best_processor, time.process_time() - start_processor)
    runs += 1
print(best, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - before, 0, best_processor)
"""


def build(build_dir, target="loader_bench"):
    """One benchmark of bench/, built in Release in build_dir; returns its path."""
    subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQX_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", target], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bench", target)


def measure(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        return None
    fields = done.stdout.split()
    # Earlier revisions print processor time alone, in the first field.
    seconds, peak, processor = fields[0], fields[1], fields[3] if len(fields) > 3 else fields[0]
    return float(seconds), int(peak), float(processor)


READINGS = ["readings-tabs.txt", "readings-commas.txt", "readings-semicolons-decimal-commas.txt",
            "readings-semicolons.txt", "readings-spaces.txt", "readings-quoted-tabs.txt",
            "readings-quoted-commas.txt", "readings-quoted-semicolons.txt"]


def compare_readings(bench, tmp):
    """Each reading's time per byte over the plain tab reading's, the first of READINGS."""
    print(f"\n{'reading':<40}{'MB':>7} | {'s/GB':>7}{'x tabs':>8} | {'cpu s/GB':>9}{'x tabs':>8}")
    reference = None
    for name in READINGS:
        path = os.path.join(tmp, name)
        size = os.path.getsize(path)
        result = measure([bench, "load", path])
        if not result:
            print(f"{name:<40}{size / 1e6:>7.1f} | fails", flush=True)
            continue
        per_byte = (result[0] / size, result[2] / size)
        if reference is None:
            reference = per_byte
        print(f"{name:<40}{size / 1e6:>7.1f} | {per_byte[0] * 1e9:>7.2f}{per_byte[0] / reference[0]:>7.2f}x |"
              f" {per_byte[1] * 1e9:>9.2f}{per_byte[1] / reference[1]:>7.2f}x", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--readings", action="store_true", help="only the readings' table")
    args = parser.parse_args()
    bench = build(os.path.abspath(args.build_dir))
    with tempfile.TemporaryDirectory(prefix="loader-bench-") as tmp:
        subprocess.run([bench, "generate", tmp], check=True)
        if args.readings:
            compare_readings(bench, tmp)
            return
        names = ["rows-1k.txt", "rows-100k.txt", "rows-1M.txt", "rows-4M.txt", "ragged-1M.txt", "columns-10k.txt"]
        print(f"{'table':<16}{'MB':>8} | {'loader MB/s':>11}{'s/GB':>7}{'peak':>7} | {'bare MB/s':>9}{'peak':>7} |"
              f" {'numpy MB/s':>10}{'peak':>7} | {'vs numpy':>8}{'vs bare':>8}")
        for name in names:
            path = os.path.join(tmp, name)
            size = os.path.getsize(path)
            mb = size / 1e6
            results = {
                "load": measure([bench, "load", path]),
                "bare": measure([bench, "bare", path]),
                "numpy": measure(["/usr/bin/python3", "-c", NUMPY, path, "pass"]),
            }

            def rate(key):
                r = results[key]
                return mb / r[0] if r else None

            def cell(key, width):
                r = results[key]
                if not r:
                    return f"{'fails':>{width}}{'':>7}"
                return f"{rate(key):>{width}.0f}{r[1] / size:>6.2f}x"

            load = results["load"]
            per_gb = f"{load[0] / mb * 1000:>7.2f}" if load else f"{'':>7}"
            vs_numpy = f"{rate('load') / rate('numpy'):>7.1f}x" if load and results["numpy"] else f"{'-':>8}"
            vs_bare = f"{rate('load') / rate('bare'):>7.2f}x" if load and results["bare"] else f"{'-':>8}"
            load_cell = cell("load", 11)
            print(f"{name:<16}{mb:>8.1f} | {load_cell[:11]}{per_gb}{load_cell[11:]} | {cell('bare', 9)} |"
                  f" {cell('numpy', 10)} | {vs_numpy}{vs_bare}", flush=True)
        compare_readings(bench, tmp)


if __name__ == "__main__":
    main()
