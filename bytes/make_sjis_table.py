#!/usr/bin/env python3
"""Writes sjis_table.inc, the Shift_JIS tables of the bytes library, from
Python's own codecs: run it with no arguments in this folder and commit its
output. The tables come from a codec, never typed by hand, and are compiled in,
so that no build (MinGW, WebAssembly) needs iconv or Python at run time.

- The pairs: every two-byte code of Python's shift_jis codec (JIS X 0208, all
  a PC-8801's kanji ROM holds), by lead and trail byte.
- The cp932 spellings: characters that cp932 (the code page of a Japanese
  Windows console, whose keyboard types them) gives for a pair that shift_jis
  decodes to another character, such as U+FF5E for the wave dash 81 60; the
  search takes both spellings to the same pair.
- The 8-bit set's full-width spellings: full-width katakana and signs that
  are written with the set's half-width bytes (a voiced one as two: base and
  mark), as NFKC relates them.
"""

import sys
import unicodedata

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xEB))
TRAILS = range(0x40, 0xFD)


def decode(codec, data):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def table(out, comment, name, rows):
    out += ["", "// " + comment, "const CodedCharacter %s[] = {" % name]
    out += ["    {0x%04X, 0x%04X}," % row for row in rows]
    out.append("};")


def main():
    pairs = []
    for lead in LEADS:
        for trail in TRAILS:
            ch = decode("shift_jis", bytes([lead, trail]))
            pairs.append(ord(ch) if ch else 0)
    if any(decode("shift_jis", bytes([lead, t])) for lead in range(0xEB, 0x100)
           for t in range(256)):
        sys.exit("shift_jis has pairs past lead 0xEA")

    aliases = []
    for lead in LEADS:
        for trail in TRAILS:
            code = bytes([lead, trail])
            sjis, cp = decode("shift_jis", code), decode("cp932", code)
            if sjis and cp and sjis != cp:
                aliases.append((ord(cp), lead << 8 | trail))

    half = []
    for byte in range(0xA1, 0xE0):
        h = bytes([byte]).decode("shift_jis")
        full = unicodedata.normalize("NFKC", h)
        if len(full) == 1 and full != h:
            half.append((ord(full), byte))
        for mark in (0xDE, 0xDF):  # voiced and semi-voiced marks
            m = bytes([mark]).decode("shift_jis")
            voiced = unicodedata.normalize("NFKC", h + m)
            if len(voiced) == 1:
                half.append((ord(voiced), byte << 8 | mark))
    half.sort()
    aliases.sort()

    out = [
        "// Made by make_sjis_table.py from Python %d.%d's shift_jis and cp932"
        % sys.version_info[:2],
        "// codecs and its NFKC table. Do not edit: run the script again.",
        "",
        "// The character of each Shift_JIS pair, 0 for none: lead bytes 0x81-0x9F",
        "// then 0xE0-0xEA, trail bytes 0x40-0xFC each.",
        "constexpr int kPairLeads = %d;" % len(LEADS),
        "constexpr int kPairTrails = %d;" % len(TRAILS),
        "const std::uint16_t kPairCharacters[kPairLeads * kPairTrails] = {",
    ]
    for i in range(0, len(pairs), 12):
        out.append("    " + " ".join("0x%04X," % p for p in pairs[i:i + 12]))
    out.append("};")
    table(out, "cp932's character for a pair, where shift_jis decodes it otherwise.",
          "kCp932Spellings", aliases)
    table(out, "Full-width characters the 8-bit set writes in half-width bytes (one\n"
          "// byte, or two as base and mark), by character.", "kHalfWidthSpellings", half)
    with open("sjis_table.inc", "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
