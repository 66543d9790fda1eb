"""Plays every export of the corpus with `ondula --play` and compares what the board got with the
signal the file holds.

    tst_exportcorpus.py ONDULA CORPUS

CORPUS holds the exports, manifest.json and each file's NAME.expected (tools/make_exports.py
writes them). Each file plays on the virtual board, which writes what it played as output-1.wav:
8 channels of 16-bit words less 32768, one frame per row. Every file that differs is reported
with what differs; the status is 1 when any does.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import wave

OUTPUTS = 8
# Volts to a word before rounding, and the word a range starts at (docs/table-rules.md, What Play
# plays).
RANGES = {
    "0-5V": (lambda v: v / 5 * 65536, 0),
    "0-10V": (lambda v: v / 10 * 65536, 0),
    "±5V": (lambda v: (v / 5 + 1) * 32768, 32768),
    "±10V": (lambda v: (v / 10 + 1) * 32768, 32768),
}


def range_named(name):
    return RANGES[name.upper().replace("+-", "±")]


def option(args, name):
    return args[args.index(name) + 1] if name in args else None


def output_ranges(args):
    """Each output's volts to word: the range --channel-ranges names, else the board's."""
    named = (option(args, "--channel-ranges") or "").split(",")
    board = option(args, "--board-range")
    return [range_named(named[c] if c < len(named) and named[c] else board)[0] for c in range(OUTPUTS)]


def start_word(args):
    """What an output the table has no channel for plays: the board range's first word."""
    return range_named(option(args, "--board-range"))[1]


def word(exact):
    return min(max(round(exact), 0), 65535)  # round() ties to even


def read_expected(path):
    lines = path.read_text(encoding="ascii").splitlines()
    return [[float(cell) for cell in line.split("\t")] for line in lines]


def play(ondula, export, args, folder):
    """Runs the player as a script would, with folders of its own; its messages and the words."""
    trace = folder / "trace"
    environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    # LC_ALL=C: no language's decimal comma changes how a cell of a tab table reads.
    environment.update(KIVUSB_TRACE_DIR=str(trace), KIVUSB_REALTIME="0", QT_QPA_PLATFORM="offscreen",
                       XDG_CONFIG_HOME=str(folder / "config"), HOME=str(folder), LC_ALL="C")
    try:
        finished = subprocess.run([ondula, "--play", str(export)] + args, env=environment, cwd=folder,
                                  capture_output=True, timeout=300)
        status, messages = finished.returncode, finished.stderr.decode("utf-8", "replace").splitlines()
    except subprocess.TimeoutExpired:
        status, messages = "none: it did not end", []
    calls = (trace / "calls.log").read_text().splitlines() if (trace / "calls.log").exists() else []
    frames, rate = [], None
    if (trace / "output-1.wav").exists():
        with wave.open(str(trace / "output-1.wav")) as played:
            rate = played.getframerate()
            data = played.readframes(played.getnframes())
            samples = [int.from_bytes(data[i:i + 2], "little", signed=True) + 32768
                       for i in range(0, len(data), 2)]
            frames = [samples[i:i + OUTPUTS] for i in range(0, len(samples), OUTPUTS)]
    return status, messages, calls, rate, frames


def differences(entry, corpus, status, messages, calls, rate, frames):
    """What differs from the manifest's entry, in words; none when the file played as it should."""
    found = []
    if status != entry["status"]:
        found.append(f"exit status {status}, expected {entry['status']}")
    load = next((m for m in messages if m.startswith(entry["file"] + " - ")), "")
    found += [f"the load line lacks '{words}'" for words in entry["load_line"] if words not in load]
    outputs = [c for c in calls if "DACOutputProcess" in c]
    if len(outputs) != 1 or f"clock={entry['rate'] // 2}," not in outputs[0]:
        found.append(f"board output calls: {outputs}, expected one at clock={entry['rate'] // 2}")
    if frames and rate != entry["rate"]:
        found.append(f"played at {rate} rows/s, expected {entry['rate']}")
    expected = read_expected(corpus / entry["expected"])
    if len(frames) != len(expected):
        found.append(f"{len(frames)} rows played, expected {len(expected)}")
    found += word_differences(entry, expected, frames)
    return found + ["messages: " + " | ".join(messages)] if found else []


def word_differences(entry, expected, frames):
    """The first word beyond the tolerance, by row and output, and how many are."""
    ranges, start, tolerance = output_ranges(entry["args"]), start_word(entry["args"]), entry["tolerance"]
    first, count = None, 0
    for row, (volts, got) in enumerate(zip(expected, frames)):
        for output, (to_word, played) in enumerate(zip(ranges, got)):
            if output < len(volts):
                exact = to_word(volts[output])
                want, what = word(exact), f"{volts[output]:.6g} V"
                # Within the tolerance of the volts, give or take the rounding to a word.
                slack = tolerance * (to_word(1) - to_word(0)) + 0.5
                ok = played == want if not tolerance else abs(played - min(max(exact, 0), 65535)) <= slack
            else:
                want, what = start, "no channel"
                ok = played == want
            if not ok:
                count += 1
                first = first or (f"row {row + 1}, channel {output + 1}: expected word {want} ({what}), "
                                  f"got {played}")
    return [f"{first}; {count} of {len(frames[:len(expected)]) * OUTPUTS} words differ"] if first else []


def main():
    ondula, corpus = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    entries = json.loads((corpus / "manifest.json").read_text(encoding="utf-8"))["exports"]
    failed = 0
    for entry in entries:
        with tempfile.TemporaryDirectory(prefix="exportcorpus-") as folder:
            played = play(ondula, corpus / entry["file"], entry["args"], pathlib.Path(folder))
        found = differences(entry, corpus, *played)
        if found:
            failed += 1
            print(f"FAIL {entry['file']}\n" + "".join(f"    {line}\n" for line in found), end="")
        else:
            print(f"PASS {entry['file']}")
    print(f"{failed} of {len(entries)} exports differ from the signal they hold")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
