#!/usr/bin/python3
"""Usage: atspi.py tree PID | press PID ROLE NAME

Reads a program's windows through AT-SPI, as a screen reader does (Debian's
python3-pyatspi), and presses a control by its default action.

  tree PID              one line an object, indented by its depth: its role, 'name',
                        then its description, value and first action where it has them
  press PID ROLE NAME   runs the first action of the object on screen with that role
                        and name

Waits up to 20 seconds for the program to appear on the accessibility bus; exit
status 1 when it does not or when no such object is found, 2 for a command line
it cannot use.
"""
import sys
import time

import pyatspi


def application(pid):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that went away meanwhile
                pass
        time.sleep(0.2)
    sys.exit(f"atspi: no application with pid {pid} on the accessibility bus")


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    parts = [node.getRoleName(), repr(node.name)]
    if node.description:
        parts.append("description=" + repr(node.description))
    try:
        parts.append("value=%g" % node.queryValue().currentValue)
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        if action.nActions > 0:
            parts.append("action=" + action.getName(0))
    except NotImplementedError:
        pass
    return " ".join(parts)


def find(app, role, name):
    for _, node in walk(app):
        if node.getRoleName() == role and node.name == name and node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    sys.exit(f"atspi: no {role} {name!r} on screen")


def main(argv):
    if argv[1:] in (["--help"], ["-h"]):
        print(__doc__, end="")
        return
    shapes = {"tree": 3, "press": 5}
    if len(argv) < 3 or shapes.get(argv[1]) != len(argv) or not argv[2].isdigit():
        print(f"atspi.py: cannot use the command line {' '.join(argv[1:])!r} (see --help)", file=sys.stderr)
        sys.exit(2)
    app = application(int(argv[2]))
    if argv[1] == "tree":
        for depth, node in walk(app):
            if depth > 0:
                print("  " * (depth - 1) + describe(node))
    else:
        find(app, argv[3], argv[4]).queryAction().doAction(0)


if __name__ == "__main__":
    main(sys.argv)
