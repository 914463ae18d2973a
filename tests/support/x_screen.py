"""A program's windows on the test's virtual X screen, found and clicked from outside with xdotool as the
operator works them: the Qt program's and songhuo.exe's under Wine alike."""

import subprocess
import time


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def _shown(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True, text=True).stdout.split()


def x_window(title, timeout=60, program=None):
    """The X window of the program's window with this exact title; a program that ends before showing it
    fails at once, with its exit code."""
    end = time.time() + timeout
    while time.time() < end:
        if program is not None and program.poll() is not None:
            raise AssertionError(f"the program ended with {program.returncode} before showing {title!r}")
        found = _shown(title)
        if found:
            return found[-1]
        time.sleep(0.2)
    raise AssertionError(f"no window titled {title!r} within {timeout} s")


def gone(title, timeout=20):
    """Waits until no window with this exact title is shown."""
    end = time.time() + timeout
    while time.time() < end:
        if not _shown(title):
            return
        time.sleep(0.2)
    raise AssertionError(f"window {title!r} still there after {timeout} s")


def click(win, point):
    """A click at the point of the window's client area, and the time the program takes to answer it."""
    xdotool("mousemove", "--window", win, str(point[0]), str(point[1]))
    xdotool("click", "1")
    time.sleep(0.4)
