#!/usr/bin/python3
"""What a screen reader finds of the running player over the real accessibility bus: the preview as
a named chart described in words, the named file name, progress bar and passes, and each channel's
range box known by its label. Run through tests/accessibility-bus.sh:

    accessibility-bus.sh tst_playeratspi.py ONDULA_BINARY
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

import pyatspi  # noqa: E402

from atspi_tree import application, nodes, walk, wait_for, window  # noqa: E402


def labels_of(node):
    """The names of what the node is labelled by."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def main(binary):
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "two.txt")
        with open(table, "w") as f:
            f.write("0\t1\n-4\t1\n4\t1\n-1\t1\n")
        env = dict(os.environ, XDG_CONFIG_HOME=folder, KIVUSB_REALTIME="0")
        player = subprocess.Popen([binary, table], env=env)
        try:
            app = wait_for("ondula on the accessibility bus", lambda: application("ondula"))
            main_window = wait_for("the Ondula window", lambda: window(app, "Ondula"))
            description = ("2 channels, 0.004 s at 1000 rows a second. "
                           "Ch 1 clips 2 of 4 samples on 0-5V, first in row 2.")
            charts = wait_for("the described preview",
                              lambda: [c for c in nodes(main_window, pyatspi.ROLE_CHART)
                                       if c[1] == description])
            assert charts == [("Preview", description)], charts
            texts = [name for name, _ in nodes(main_window, pyatspi.ROLE_TEXT)]
            assert "File name" in texts, texts
            bars = [name for name, _ in nodes(main_window, pyatspi.ROLE_PROGRESS_BAR)]
            assert bars == ["Play progress"], bars
            boxes = [n for n in walk(main_window) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
            known_by = [labels_of(box) for box in boxes]
            for channel in ("Ch 1 range", "Ch 2 range"):
                assert any(channel in names for names in known_by), known_by
            assert any("Passes" in names for names in known_by), known_by
        finally:
            player.terminate()
            player.wait()
    print(f"PASS: the preview, {len(boxes)} boxes and the progress bar named on the accessibility bus")


if __name__ == "__main__":
    main(sys.argv[1])
