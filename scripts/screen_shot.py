#!/usr/bin/env python3
"""The screen of the current X display as a PNG: screen_shot.py OUT.PNG [ROOT.XWD]

On Xvfb the dump of the root window shows stale or black pixels where Qt's top-level windows are
(each holds its picture in a pixmap of its own), while each window's own dump is right. So the
picture is the root dump with every viewable top-level window's own dump laid over it, bottom to
top: window-manager frames with their client windows, then pop-ups such as menus. The root dump
itself is kept in ROOT.XWD when given."""
import re
import subprocess
import sys

from xwd_to_png import read_xwd, write_png


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def children(window, named_only=False):
    """The window's children (with a name only, when asked), bottom of the stack first."""
    listing = run("xwininfo", "-children", "-id", window).decode(errors="replace")
    found = re.findall(r"^\s+(0x[0-9a-f]+) (\")?", listing.split("children:", 1)[-1], re.M)
    ids = [window_id for window_id, quote in found if quote or not named_only]
    return list(reversed(ids))  # xwininfo lists the top of the stack first


def info(window):
    """Absolute position, size, viewable, override-redirect; None for a window that is gone."""
    try:
        text = run("xwininfo", "-id", window).decode(errors="replace")
    except subprocess.CalledProcessError:
        return None

    def number(label):
        return int(re.search(label + r":\s+(-?\d+)", text).group(1))

    return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"),
            "IsViewable" in text, "Override Redirect State: yes" in text)


def paste(screen, window, x, y):
    try:
        width, height, rows = read_xwd(run("xwd", "-silent", "-id", window))
    except subprocess.CalledProcessError:
        return  # unmapped meanwhile
    screen_width, screen_height, screen_rows = screen
    for row in range(height):
        if 0 <= y + row < screen_height:
            left, right = max(0, -x), min(width, screen_width - x)
            if left < right:
                screen_rows[y + row][(x + left) * 3:(x + right) * 3] = rows[row][left * 3:right * 3]


def main():
    root_dump = run("xwd", "-silent", "-root")
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as handle:
            handle.write(root_dump)
    screen = read_xwd(root_dump)
    root = re.search(r"Window id: (0x[0-9a-f]+)", run("xwininfo", "-root").decode()).group(1)
    for top in children(root):
        details = info(top)
        if not details or not details[4] or details[2] < 2 or details[3] < 2:
            continue
        paste(screen, top, details[0], details[1])
        if details[5]:
            continue
        # A frame's client window (the one with a name): its picture is what the frame shows black.
        for inner in children(top, named_only=True):
            inner_details = info(inner)
            if inner_details and inner_details[4] and inner_details[2] > 2 and inner_details[3] > 2:
                paste(screen, inner, inner_details[0], inner_details[1])
    write_png(sys.argv[1], *screen)


if __name__ == "__main__":
    main()
