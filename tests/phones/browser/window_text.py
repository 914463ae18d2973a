#!/usr/bin/env python3
"""What the running Qt program's window shows, read from its real widgets through Qt's accessibility over
AT-SPI (python3-pyatspi), as a screen reader reads them: the program's top-level window of the title given
found, and every widget in it with its role, its place in the window, whether it is shown, its text and, for
a list, its rows. One JSON object a line, as the Windows program's songhuo_window_text.exe prints them;
nothing, and 1, where no such window is.

    window_text.py TITLE          (DBUS_SESSION_BUS_ADDRESS: the session whose AT-SPI bus the program joined)
"""

import json
import sys

import pyatspi


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return accessible.name or ""


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def main():
    title = sys.argv[1]
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "songhuo":
            continue
        for window in app:
            if window is None or window.name != title or not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            left, top, _, _ = extents(window)
            stack = list(window)
            while stack:
                accessible = stack.pop(0)
                if accessible is None:
                    continue
                x, y, width, height = extents(accessible)
                role = accessible.getRoleName()
                rows = [row.name for row in accessible] if role in ("list", "list box") else []
                print(json.dumps({"kind": role, "x": x - left, "y": y - top, "w": width, "h": height,
                                  "shown": accessible.getState().contains(pyatspi.STATE_SHOWING),
                                  "text": text_of(accessible), "rows": rows}, ensure_ascii=False))
                if not rows:
                    stack.extend(accessible)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
