#!/usr/bin/env python3
"""Draws the quick-start icon "none" of the plan settings (16 x 16 and
32 x 32, 32-bit): an empty grey screen. Uses the scene icons' drawing; run
once, the icon is kept in the source tree.

usage: make_plan_icon.py FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scenes'))
from make_scene_icons import icon  # noqa: E402


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'plan_none.ico'), 'wb') as handle:
        handle.write(icon((0xb0, 0xb0, 0xb0), [(.3, .3, .7, .7)]))


if __name__ == '__main__':
    main()
