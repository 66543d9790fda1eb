#!/usr/bin/python3
"""Waveform generation benchmark: the generator and the table writer (generate_bench) beside numpy
evaluating the same formulas and writing them with numpy.savetxt, on a 1 M x 8 table of the
generator's shapes and two formulas, in one invocation.

    bench/run_generate_bench.py [BUILD_DIR]     (default build/release; built here in Release)

Each measurement runs in its own process: the best of at least 3 runs in wall-clock time (ours
uses every core) and in processor time (all threads), which a busy machine does not stretch. numpy
writes with "%.17g", which reads back as the same double like our shortest form. Both write into
memory (/dev/shm where there is one), so that the disk's speed, and the flush to it that our
writer makes before renaming the file into place, stay out of the comparison. On a shared machine
rerun when it is busy: only ratios within one run count.
"""

import os
import subprocess
import sys
import tempfile

from run_loader_bench import SOURCE, measure

SECONDS = 500
RATE = 2000  # 1,000,000 rows

# Each channel as the generator reads it and as numpy computes it, from t and n.
CHANNELS = [
    ("1.5*sin(2*pi*(100*t+0.25))+0.5", "1.5*np.sin(2*np.pi*(100*t+0.25))+0.5"),
    ("2.5*square(20*t,0.1)", "2.5*square(20*t,0.1)"),
    ("3*triangle(7*t)-0.5", "3*triangle(7*t)-0.5"),
    ("5*saw(0.5*t+0.1)+5", "5*saw(0.5*t+0.1)+5"),
    ("-2.5", "np.full(n.shape, -2.5)"),
    ("4*square(5*t)+1", "4*square(5*t)+1"),
    ("exp(-t/100)*cos(2*pi*50*t)", "np.exp(-t/100)*np.cos(2*np.pi*50*t)"),
    ("t < 250 ? floor(n/100)/1000 : sqrt(t)", "np.where(t < 250, np.floor(n/100)/1000, np.sqrt(t))"),
]

NUMPY = r"""
import resource, sys, time
import numpy as np
def rss():
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) * 1024
def frac(x): return x - np.floor(x)
def square(x, d=0.5): return np.where(frac(x) < d, 1.0, -1.0)
def triangle(x): return 1 - 4*np.abs(frac(x + 0.25) - 0.5)
def saw(x): return 2*frac(x) - 1
path, rows, rate, formulas = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
before = rss()
best = best_processor = 1e300
for run in range(3):
    start, start_processor = time.perf_counter(), time.process_time()
    n = np.arange(rows, dtype=np.float64)
    t = n / rate
    table = np.column_stack([eval(f) for f in formulas])
    np.savetxt(path, table, fmt='%.17g', delimiter='\t')
    best = min(best, time.perf_counter() - start)
    best_processor = min(best_processor, time.process_time() - start_processor)
print(best, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - before, rows, best_processor)
"""


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "release"))
    subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "generate_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    bench = os.path.join(build_dir, "bench", "generate_bench")
    ours = [c[0] for c in CHANNELS]
    theirs = [c[1] for c in CHANNELS]
    rows = SECONDS * RATE
    memory = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(prefix="generate-bench-", dir=memory) as tmp:
        path = os.path.join(tmp, "table.txt")
        results = {
            "generate+write": measure([bench, "all", path, str(SECONDS), str(RATE)] + ours),
            "generate": measure([bench, "generate", path, str(SECONDS), str(RATE)] + ours),
            "write": measure([bench, "write", path, str(SECONDS), str(RATE)] + ours),
        }
        size = os.path.getsize(path)
        numpy_path = os.path.join(tmp, "numpy.txt")
        numpy = measure(["/usr/bin/python3", "-c", NUMPY, numpy_path, str(rows), str(RATE)] + theirs)
        numpy_size = os.path.getsize(numpy_path)
    print(f"{rows:,} rows x {len(CHANNELS)} channels in {memory or tempfile.gettempdir()}; our file"
          f" {size / 1e6:.1f} MB, numpy's {numpy_size / 1e6:.1f} MB; load average"
          f" {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print(f"{'':<16}{'wall s':>8}{'cpu s':>8}{'peak MB':>9}")
    for name, r in list(results.items()) + [("numpy+savetxt", numpy)]:
        print(f"{name:<16}{r[0]:>8.3f}{r[2]:>8.3f}{r[1] / 1e6:>9.0f}" if r else f"{name:<16}{'fails':>8}")
    ours_all = results["generate+write"]
    if ours_all and numpy:
        print(f"generate+write vs numpy: {numpy[0] / ours_all[0]:.1f}x faster in wall-clock time,"
              f" {numpy[2] / ours_all[2]:.1f}x in processor time")


if __name__ == "__main__":
    main()
