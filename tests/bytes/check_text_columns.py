#!/usr/bin/env python3
"""Holds the hexdump's text column against Python's shift_jis codec on every
byte value and every pair that starts with a byte 0x80-0xFF.

  check_text_columns.py PROBE   (PROBE: the text_column_probe program)

The 8-bit set is the codec's one-byte part (ASCII and half-width katakana);
a byte the codec gives no character for, and a control character, is '.'.
"""

import subprocess
import sys


def single(byte):
    try:
        ch = bytes([byte]).decode("shift_jis")
    except UnicodeDecodeError:
        return "."
    return ch if ch.isprintable() else "."


def pair(lead, trail):
    try:
        text = bytes([lead, trail]).decode("shift_jis")
        if len(text) == 1:
            return text
    except UnicodeDecodeError:
        pass
    return single(lead) + single(trail)


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout
    lines = out.decode("utf-8").split("\n")[:-1]
    want = []
    for b in range(256):
        want.append("pc88 %02x %s" % (b, single(b)))
        want.append("sjis %02x %s" % (b, single(b)))
    for lead in range(0x80, 0x100):
        for trail in range(256):
            want.append("sjis %02x%02x %s" % (lead, trail, pair(lead, trail)))
    wrong = [(w, g) for w, g in zip(want, lines) if w != g]
    if len(lines) != len(want):
        sys.exit("%d lines, %d expected" % (len(lines), len(want)))
    for w, g in wrong[:10]:
        print("want %r got %r" % (w, g))
    if wrong:
        sys.exit("%d of %d text columns differ from the codec" % (len(wrong), len(want)))
    print("%d text columns match the codec" % len(want))


if __name__ == "__main__":
    main()
