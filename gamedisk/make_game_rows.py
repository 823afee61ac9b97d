"""Turns the game's table file into the rows d88cut compiles in.

Only transcribes: the table is checked by the tools' own reader, and a test
holds the compiled-in rows equal to what that reader makes of the file.
Usage: make_game_rows.py TABLE.toml OUTPUT.h
"""

import sys
import tomllib


def c_text(text):
    out = '"'
    for byte in text.encode("utf-8"):
        if 0x20 <= byte < 0x7F and chr(byte) not in '"\\?':
            out += chr(byte)
        else:
            out += "\\%03o" % byte
    return out + '"'


def main(source, target):
    with open(source, "rb") as f:
        table = tomllib.load(f)
    shared = table.get("sectors")
    lines = [
        "// Made by the build from gamedisk/game_table.toml (make_game_rows.py):",
        "// the game's table as d88cut compiles it in. Not to be edited.",
        "#ifndef GAMEDISK_GAME_ROWS_H_",
        "#define GAMEDISK_GAME_ROWS_H_",
        "",
        "namespace game_rows {",
        "",
        "struct Row {",
        "  const char* name;",
        "  int track;",
        "  int sector;",
        "  int offset;",
        "  int size;",
        "  const char* sha1;",
        "};",
        "",
        "struct Disk {",
        "  const char* name;",
        "  int first;",
        "  int last;",
        "  int n;",
        "  int track;  // the sector that recognises it",
        "  int sector;",
        "  int offset;",
        "  const unsigned char* bytes;",
        "  int length;",
        "  const Row* rows;",
        "  int rowCount;",
        "};",
        "",
        "inline constexpr char kGame[] = %s;" % c_text(table["game"]),
        "",
    ]
    disks = []
    for index, disk in enumerate(table["disk"]):
        sectors = disk.get("sectors", shared)
        match = disk["match"]
        data = bytes.fromhex(match["bytes"].replace("\t", " "))
        lines.append("inline constexpr unsigned char kBytes%d[] = {%s};"
                     % (index, ", ".join("0x%02x" % b for b in data)))
        files = disk.get("file", [])
        if files:
            lines.append("inline constexpr Row kRows%d[] = {" % index)
            for file in files:
                lines.append("    {%s, %d, %d, %d, %d, %s}," % (
                    c_text(file["name"]), file["track"], file["sector"],
                    file.get("offset", 0), file["size"], c_text(file.get("sha1", ""))))
            lines.append("};")
        disks.append("    {%s, %d, %d, %d, %d, %d, %d, kBytes%d, %d, %s, %d}," % (
            c_text(disk["name"]), sectors["first"], sectors["last"], sectors["n"],
            match["track"], match["sector"], match.get("offset", 0), index, len(data),
            "kRows%d" % index if files else "nullptr", len(files)))
        lines.append("")
    lines.append("inline constexpr Disk kDisks[] = {")
    lines.extend(disks)
    lines.append("};")
    lines.append("inline constexpr int kDiskCount = %d;" % len(disks))
    lines.extend(["", "}  // namespace game_rows", "", "#endif  // GAMEDISK_GAME_ROWS_H_", ""])
    text = "\n".join(lines)
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
