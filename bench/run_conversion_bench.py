#!/usr/bin/python3
"""Play benchmark: loading plus conversion of a table into the board's buffer, beside numpy
(parse plus the same arithmetic to uint16) and a bare single-thread split + std::from_chars pass,
on the loader benchmark's tables, in one invocation; and Play's own part once a table is loaded
(the conversion alone) beside the same part of an earlier revision, built here too.

    bench/run_conversion_bench.py [BUILD_DIR] [--baseline REV]
        BUILD_DIR: default build/release, built here in Release
        REV: the revision whose Play part is the reference (default: none measured)

Each measurement runs in its own process: the best of at least 3 runs (more for small tables,
for half a second) in wall-clock time, as the loader uses every core, and in processor time (all
threads), which a busy machine does not stretch; and the peak memory above the process's
starting size, as a multiple of the file's size (the buffer included). On a shared machine rerun
when it is busy: only ratios within one run count. Processor-time ratios are throughput ratios
(×bare: the bare pass's time over ours). Play's part is compared in processor time, the only
time earlier revisions report: ours over theirs.
"""

import argparse
import os
import subprocess
import tarfile
import tempfile

from run_loader_bench import NUMPY, SOURCE, build, measure

# The "±5V" range, as conversion_bench uses.
TO_WORDS = "words = np.rint(np.clip((v / 5 + 1) / 2 * 65536, 0, 65535)).astype(np.uint16)"

TABLES = ["rows-1k.txt", "rows-100k.txt", "rows-1M.txt", "rows-4M.txt", "ragged-1M.txt", "columns-10k.txt"]


def build_revision(revision, tmp):
    """conversion_bench of another revision, in Release, from its sources alone."""
    source = os.path.join(tmp, "baseline-source")
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", SOURCE, "archive", revision], check=True, capture_output=True).stdout
    archive_path = os.path.join(tmp, "baseline.tar")
    with open(archive_path, "wb") as f:
        f.write(archive)
    with tarfile.open(archive_path) as tar:
        tar.extractall(source)
    build_dir = os.path.join(tmp, "baseline-build")
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "conversion_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bench", "conversion_bench")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--baseline")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    loader = build(build_dir)
    subprocess.run(["cmake", "--build", build_dir, "--target", "conversion_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    converter = os.path.join(build_dir, "bench", "conversion_bench")
    with tempfile.TemporaryDirectory(prefix="conversion-bench-") as tmp:
        baseline = build_revision(args.baseline, tmp) if args.baseline else None
        subprocess.run([loader, "generate", tmp], check=True)
        print(f"{'table':<16}{'MB':>7} | load+conversion: {'s/GB':>6}{'MB/s':>6}{'×bare':>7}{'×numpy':>7}{'peak':>7} |"
              f" {'bare':>5}{'numpy':>6} MB/s | Play part: {'ms':>8}{'earlier':>9}{'ratio':>7} |"
              f" processor time: {'×bare':>6}{'×numpy':>7}")
        for name in TABLES:
            path = os.path.join(tmp, name)
            size = os.path.getsize(path)
            mb = size / 1e6
            r = {
                "both": measure([converter, "play", path]),
                "bare": measure([loader, "bare", path]),
                "numpy": measure(["/usr/bin/python3", "-c", NUMPY, path, TO_WORDS]),
                "conv": measure([converter, "convert", path]),
                "earlier": measure([baseline, "convert", path]) if baseline else None,
            }

            def rate(key):
                return mb / r[key][0] if r[key] else None

            def ratio(key):
                return f"{rate('both') / rate(key):>6.2f}x" if r["both"] and r[key] else f"{'-':>7}"

            def ms(key):  # processor time: all an earlier revision reports
                return f"{r[key][2] * 1000:>8.1f}" if r[key] else f"{'-':>8}"

            both = r["both"]
            per_gb = f"{both[0] / mb * 1000:>6.2f}" if both else f"{'fails':>6}"
            mbs = f"{rate('both'):>6.0f}" if both else f"{'':>6}"
            peak = f"{both[1] / size:>6.2f}x" if both else f"{'':>7}"
            bare = f"{rate('bare'):>5.0f}" if r["bare"] else f"{'-':>5}"
            numpy = f"{rate('numpy'):>6.0f}" if r["numpy"] else f"{'fails':>6}"
            play = (f"{r['conv'][2] / r['earlier'][2]:>6.3f}x" if r["conv"] and r["earlier"] else f"{'-':>7}")

            def processor_ratio(a, b, width):
                return f"{r[b][2] / r[a][2]:>{width - 1}.2f}x" if r[a] and r[b] else f"{'-':>{width}}"

            print(f"{name:<16}{mb:>7.1f} | {'':<17}{per_gb}{mbs}{ratio('bare')}{ratio('numpy')}{peak} |"
                  f" {bare}{numpy}      | {'':<11}{ms('conv')} {ms('earlier')}{play} |"
                  f" {'':<15}{processor_ratio('both', 'bare', 6)}{processor_ratio('both', 'numpy', 7)}",
                  flush=True)


if __name__ == "__main__":
    main()
