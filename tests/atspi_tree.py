"""Reading a running program's widgets the way a screen reader does, over the accessibility bus
that tests/accessibility-bus.sh starts."""

import time

import pyatspi


def wait_for(what, find, timeout=20.0):
    """Calls find until it returns something, at most for timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not appear within {timeout:.0f} s")
        time.sleep(0.2)


def application(name):
    """The application of that name on the bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(node):
    """The node and everything below it, depth first."""
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def nodes(root, role):
    """(name, description) of every node of the role under root, in tree order."""
    return [(n.name, n.description) for n in walk(root) if n.getRole() == role]


def window(app, caption):
    """The application's top-level window of that caption, or None."""
    for child in app:
        if child is not None and child.name == caption:
            return child
    return None
