#!/usr/bin/python3
"""Audio loading benchmark: the player's reader beside soundfile.read, and beside soundfile.read
followed by scipy's resample_poly to the board's 1,000 rows per second (what a Python user would
do to play the file), on 10 minutes of 44.1 kHz stereo in several formats.

    bench/run_audio_bench.py [BUILD_DIR]     (default build/release; built here in Release)

Each measurement runs in its own process: the best of at least 3 runs, wall-clock, and the peak
memory above the process's starting size. On a shared machine rerun when it is busy: only ratios
within one run count.
"""

import os
import subprocess
import sys
import tempfile

from run_loader_bench import RSS, SOURCE, build, measure

MINUTES = 10
RATE = 44100

# soundfile.read, then whatever `then` does with the samples `v`, timed like the C++ reader.
PYTHON = r"""
import resource, sys, time
import numpy as np, soundfile
from scipy.signal import resample_poly
""" + RSS + r"""
before = rss()
best = 1e300
for run in range(3):
    start = time.perf_counter()
    v, rate = soundfile.read(sys.argv[1], dtype='float64', always_2d=True)
    exec(sys.argv[2])
    best = min(best, time.perf_counter() - start)
print(best, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - before)
"""

WRITE = r"""
import sys
import numpy as np, soundfile
frames = int(sys.argv[2]) * 60 * int(sys.argv[3])
t = np.arange(frames) / int(sys.argv[3])
noise = np.random.default_rng(4016).normal(0, 0.05, (frames, 2))
v = np.stack([0.5 * np.sin(2 * np.pi * 440 * t), 0.4 * np.sin(2 * np.pi * 97 * t)], axis=1) + noise
soundfile.write(sys.argv[1], v, int(sys.argv[3]), subtype=sys.argv[4])
"""


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "release"))
    bench = build(build_dir, "audio_bench")
    with tempfile.TemporaryDirectory(prefix="audio-bench-") as tmp:
        print(f"{'file':<14}{'MB':>7} | {'reader s':>9}{'peak MB':>8} | {'soundfile s':>11}{'peak MB':>8} |"
              f" {'+ resample s':>12} | {'vs read':>8}{'vs read+resample':>17}")
        for name, subtype in [("pcm16.wav", "PCM_16"), ("float.wav", "FLOAT"), ("pcm16.flac", "PCM_16")]:
            path = os.path.join(tmp, name)
            subprocess.run(["/usr/bin/python3", "-c", WRITE, path, str(MINUTES), str(RATE), subtype], check=True)
            ours = measure([bench, path])
            read = measure(["/usr/bin/python3", "-c", PYTHON, path, "pass"])
            resampled = measure(["/usr/bin/python3", "-c", PYTHON, path, "resample_poly(v, 10, 441, axis=0)"])
            print(f"{name:<14}{os.path.getsize(path) / 1e6:>7.1f} | {ours[0]:>9.3f}{ours[1] / 1e6:>8.0f} |"
                  f" {read[0]:>11.3f}{read[1] / 1e6:>8.0f} | {resampled[0]:>12.3f} |"
                  f" {read[0] / ours[0]:>7.1f}x{resampled[0] / ours[0]:>16.1f}x", flush=True)


if __name__ == "__main__":
    main()
