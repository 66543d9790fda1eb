#!/usr/bin/python3
"""Start-up benchmark: the time from a program's start to its first window on the screen, for
settings and ondula beside a minimal Qt Widgets window (bench/startup_minimal.cpp), in one
invocation. The same window maximized with a one-item menu bar, as settings opens, is timed too:
"to max." is each program's ratio to it, the cost of filling the screen left out.

    bench/run_startup_bench.py [BUILD_DIR] [--runs N]     (default build/release, 11 runs)

It builds nothing: build the Release binaries first, with the benchmarks:

    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQX_BENCH=ON
    cmake --build build/release --target settings ondula startup_minimal startup_probe

The programs run on a display of their own (Xvfb) under openbox, one after the other in turns
(minimal, maximized, settings, ondula, minimal, ...), each started by bench/startup_probe, which
times the mapping of the first window and the program's first paint into it, then ends it; a first
turn warms the disk cache and is not counted. Each program starts from an empty configuration
folder. The first paint is what counts: its median and spread for each, and the median as a ratio
to the minimal window's (only ratios within one run count); the map's median is shown beside it.
Start-up is mostly one core's work, but run it on a quiet machine: the load is printed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN = "1280x1024x24"


def wait_for(what, check, seconds=30):
    deadline = time.monotonic() + seconds
    while not check():
        if time.monotonic() > deadline:
            sys.exit(f"{what} did not start")
        time.sleep(0.05)


def succeeds(command, env):
    return subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).returncode == 0


def start_display(env):
    """Xvfb on a free display number and openbox on it; returns both processes and the display."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-noreset",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = ":" + numbers.readline().strip()
    env["DISPLAY"] = display
    wait_for("Xvfb", lambda: succeeds(["xprop", "-root"], env))
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The manager is ready once it has claimed the screen with its supporting window.
    wait_for("openbox", lambda: b"window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True).stdout)
    return server, manager


def time_start(probe, command, env):
    """Milliseconds to the first window's map and to its first paint."""
    done = subprocess.run([probe, *command], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)}: {done.stderr.strip()}")
    mapped, painted = done.stdout.split()
    return float(mapped), float(painted)


def busy():
    """Builds running on the machine, which would stretch the times."""
    found = subprocess.run(["pgrep", "-x", "ninja|make|cc1plus|ld"], capture_output=True, text=True)
    return len(found.stdout.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", nargs="?", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    probe = os.path.join(build, "bench", "startup_probe")
    minimal = os.path.join(build, "bench", "startup_minimal")
    programs = {
        "minimal": [minimal],
        "maximized": [minimal, "--maximized"],
        "settings": [os.path.join(build, "settings", "settings")],
        "ondula": [os.path.join(build, "ondula", "ondula")],
    }
    for path in [probe, *(command[0] for command in programs.values())]:
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build it first (see the top of this script)")
    for tool in ["Xvfb", "openbox", "xprop"]:
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (tools/deps.sh, TEST_PACKAGES)")

    with tempfile.TemporaryDirectory(prefix="startup-bench-") as tmp:
        env = {key: value for key, value in os.environ.items() if not key.startswith(("QT_", "WAYLAND"))}
        env["QT_QPA_PLATFORM"] = "xcb"
        env["XDG_CONFIG_HOME"] = os.path.join(tmp, "config")
        env["XDG_RUNTIME_DIR"] = tmp
        server, manager = start_display(env)
        try:
            print(f"load {os.getloadavg()[0]:.2f}, {busy()} build processes; {SCREEN} under openbox")
            for command in programs.values():
                time_start(probe, command, env)
            times = {name: [] for name in programs}
            for _ in range(args.runs):
                for name, command in programs.items():
                    # Each run starts from no configuration: the window's first start.
                    shutil.rmtree(env["XDG_CONFIG_HOME"], ignore_errors=True)
                    times[name].append(time_start(probe, command, env))
            print(f"load {os.getloadavg()[0]:.2f}, {busy()} build processes")
        finally:
            manager.terminate()
            manager.wait()
            server.terminate()
            server.wait()

    reference = statistics.median(paint for _, paint in times["minimal"])
    filling = statistics.median(paint for _, paint in times["maximized"])
    print(f"{'program':<10}{'map ms':>8} | {'paint ms':>8}{'min':>7}{'max':>7}{'ratio':>8}{'to max.':>8}"
          "   paint, each run (ms)")
    for name, runs in times.items():
        paints = [paint for _, paint in runs]
        median = statistics.median(paints)
        each = " ".join(f"{v:.0f}" for v in paints)
        print(f"{name:<10}{statistics.median(m for m, _ in runs):>8.1f} | {median:>8.1f}{min(paints):>7.1f}"
              f"{max(paints):>7.1f}{median / reference:>7.2f}x{median / filling:>7.2f}x   {each}")


if __name__ == "__main__":
    main()
