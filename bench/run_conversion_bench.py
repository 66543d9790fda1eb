#!/usr/bin/python3
"""Play benchmark: loading plus conversion of a table into the board's buffer, beside numpy
(parse plus the same arithmetic to uint16) and a bare std::from_chars pass, on the loader
benchmark's tables, in one invocation.

    bench/run_conversion_bench.py [BUILD_DIR]     (default build/release; built here in Release)

Each measurement runs in its own process: the best of at least 3 runs (more for small tables,
for half a second) in processor time, as the machine may be shared and every contender runs on
one thread; and the peak memory above the process's starting size, as a multiple of the file's
size (the buffer included).
"""

import os
import subprocess
import sys
import tempfile

from run_loader_bench import NUMPY, SOURCE, build, measure

# The "±5V" range, as conversion_bench uses.
TO_WORDS = "words = np.rint(np.clip((v / 5 + 1) / 2 * 65536, 0, 65535)).astype(np.uint16)"

TABLES = ["rows-1k.txt", "rows-100k.txt", "rows-1M.txt", "rows-4M.txt", "ragged-1M.txt", "columns-10k.txt"]


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "release"))
    loader = build(build_dir)
    subprocess.run(["cmake", "--build", build_dir, "--target", "conversion_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    converter = os.path.join(build_dir, "bench", "conversion_bench")
    with tempfile.TemporaryDirectory(prefix="conversion-bench-") as tmp:
        subprocess.run([loader, "generate", tmp], check=True)
        print(f"{'table':<16}{'MB':>8} | {'MB/s:':<6}{'bare':>6}{'load':>7}{'conv':>7}{'both':>7}{'numpy':>7} |"
              f" both: {'s/GB':>6}{'peak':>7}{'×numpy':>8}{'×bare':>7}")
        for name in TABLES:
            path = os.path.join(tmp, name)
            size = os.path.getsize(path)
            mb = size / 1e6
            r = {
                "bare": measure([loader, "bare", path]),
                "load": measure([loader, "load", path]),
                "conv": measure([converter, "convert", path]),
                "both": measure([converter, "play", path]),
                "numpy": measure(["/usr/bin/python3", "-c", NUMPY, path, TO_WORDS]),
            }

            def rate(key):
                return mb / r[key][0] if r[key] else None

            def column(key, width):
                return f"{rate(key):>{width}.0f}" if r[key] else f"{'fails':>{width}}"

            both = r["both"]
            per_gb = f"{both[0] / mb * 1000:>6.2f}" if both else f"{'':>6}"
            peak = f"{both[1] / size:>6.2f}x" if both else f"{'':>7}"
            vs_numpy = f"{rate('both') / rate('numpy'):>7.1f}x" if both and r["numpy"] else f"{'-':>8}"
            vs_bare = f"{rate('both') / rate('bare'):>6.2f}x" if both and r["bare"] else f"{'-':>7}"
            print(f"{name:<16}{mb:>8.1f} | {'':<6}{column('bare', 6)}{column('load', 7)}{column('conv', 7)}"
                  f"{column('both', 7)}{column('numpy', 7)} |       {per_gb}{peak}{vs_numpy}{vs_bare}",
                  flush=True)


if __name__ == "__main__":
    main()
