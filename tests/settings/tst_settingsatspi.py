#!/usr/bin/python3
"""What a screen reader finds of the running settings program over the real accessibility bus: the
nine circles as named push buttons with their explanations, the photograph as a named image, and
every picture named (the photograph described), and the help window as a window. Run through tests/accessibility-bus.sh:

    accessibility-bus.sh tst_settingsatspi.py SETTINGS_BINARY
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import pyatspi  # noqa: E402

from atspi_tree import application, nodes, wait_for, window  # noqa: E402

CONNECTORS = ("I/O signal connectors, 37-pin D-sub.\n\nThe male connector has the digital I/O pins."
              "\n\nThe female connector has the analog output pins.")
LEVELS = "These jumpers set the high level of the digital bits."
PHOTO = ("Photograph of the board from above: a 37-pin connector along the top and one along the "
         "bottom edge, the USB socket, the power jack, the LED and the alternate USB connector on the "
         "left, the digital level jumpers near the top middle and the analog range jumpers on the right. "
         "Circles over them explain each part.")
CIRCLES = [
    ("USB Connector", "The USB connector on this board is a USB type B socket."),
    ("DC Power", "DC Input power connector.\n\nPlug in power before plugging in the USB cable."),
    ("LED Light", "LED indicates power and activity."),
    ("Sub USB Connector", "Alternate USB connector for embedded applications."),
    ("37-pin Connectors", CONNECTORS),
    ("37-pin Connectors", CONNECTORS),
    ("5V/3.3V Digital", LEVELS),
    ("5V/3.3V Digital", LEVELS),
    ("Analog Range", "These jumpers set the analog range.\n\nIf your board has a factory-option range, "
                     "±10V or 0-5V, it won't have these jumpers."),
]


def main(binary):
    settings = subprocess.Popen([binary])
    try:
        app = wait_for("settings on the accessibility bus", lambda: application("settings"))
        main_window = wait_for("the Setup window", lambda: window(app, "Setup"))
        assert main_window.getRole() == pyatspi.ROLE_FRAME, main_window.getRoleName()

        buttons = wait_for("the circles", lambda: nodes(main_window, pyatspi.ROLE_PUSH_BUTTON))
        assert sorted(buttons) == sorted(CIRCLES), buttons
        images = nodes(main_window, pyatspi.ROLE_IMAGE)
        assert ("QX-4016 board", PHOTO) in images, images
        assert all(name for name, _ in images), f"an image without a name: {images}"

        help_window = wait_for("the help window",
                               lambda: window(app, "Instructions for Settings utility"))
        assert help_window.getRole() == pyatspi.ROLE_FRAME, help_window.getRoleName()
    finally:
        settings.terminate()
        settings.wait()
    print(f"PASS: {len(buttons)} circles and {len(images)} pictures named on the accessibility bus")


if __name__ == "__main__":
    main(sys.argv[1])
