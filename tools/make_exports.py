#!/usr/bin/python3
"""Writes the export corpus of the player's tests into tests/ondula/cli/exports/.

Each file is laid out as a kind of instrument or program writes its exports (tools/exportcorpus/:
scopes, data loggers, circuit simulators, spreadsheets, audio tools, MATLAB files) and holds a
known signal. Beside each file, NAME.expected gives the volts the board must get, a line per
row and a column per channel, worked out from the samples the file holds on the play rate's
grid; manifest.json says how `ondula --play` is asked to play it, at which rate, within which
tolerance and why, and the words its load line must say (tests/ondula/cli/tst_exportcorpus.py).

    tools/make_exports.py             (re)writes the corpus, byte for byte the same each time
"""

import json
import pathlib

from exportcorpus import audio, loggers, matfiles, scopes, simulators, spreadsheets

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "ondula" / "cli" / "exports"
FAMILIES = [scopes, loggers, simulators, spreadsheets, audio, matfiles]


def expected_text(volts):
    return "".join("\t".join(repr(float(v)) for v in row) + "\n" for row in volts)


def manifest_entry(export):
    entry = {"file": export.name, "holds": export.holds, "args": export.args, "rate": export.rate,
             "expected": export.name + ".expected", "tolerance": export.tolerance[0]}
    if export.tolerance[0]:
        entry["tolerance_why"] = export.tolerance[1]
    entry.update(load_line=export.words, status=0)
    return entry


def manifest_text(entries):
    """One entry after the other, a key to a line."""
    def lines(entry):
        return ",\n".join(f"   {json.dumps(key)}: {json.dumps(value, ensure_ascii=False)}"
                          for key, value in entry.items())
    return '{"exports": [\n' + ",\n".join("  {\n" + lines(entry) + "\n  }" for entry in entries) + "\n]}\n"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    entries = []
    for family in FAMILIES:
        for make in family.EXPORTS:
            export = make()
            (OUT / export.name).write_bytes(export.data)
            (OUT / (export.name + ".expected")).write_text(expected_text(export.volts), encoding="ascii",
                                                           newline="\n")
            entries.append(manifest_entry(export))
    (OUT / "manifest.json").write_text(manifest_text(entries), encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
