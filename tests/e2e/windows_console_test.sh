#!/bin/sh
# d88cut.exe, d88info.exe, d88put.exe and d88diff.exe on a console under wine: wine gives a program
# started on a terminal a console and shows what it writes there in the
# terminal's UTF-8, so what the program gave the console can be read back.
# The lines must read right under the locale's code page, whatever it is:
# d88cut's own Shift_JIS texts and the Japanese names alike.
#
# windows_console_test.sh WINE D88CUT_EXE D88INFO_EXE D88PUT_EXE D88DIFF_EXE SAMPLE_IMAGE LOCPATH
#   LOCALE
set -eu
wine=$1 d88cut=$(realpath "$2") d88info=$(realpath "$3") d88put=$(realpath "$4")
d88diff=$(realpath "$5") sample=$6 locpath=$7 locale=$8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/作業"
mkdir "$folder" "$folder/フォルダ"
cp "$sample" "$folder/サンプル.d88"
# The same image with its first disk's size field 0: every directory entry
# leads back to that disk, and d88cut warns, naming the image.
cp "$sample" "$folder/ループ.d88"
printf '\000\000\000\000' | dd of="$folder/ループ.d88" bs=1 seek=28 conv=notrunc status=none
# The same image with its first disk named ゲーム in UTF-8.
cp "$sample" "$folder/名前.d88"
printf 'ゲーム\000' | dd of="$folder/名前.d88" bs=1 conv=notrunc status=none

failed=0
# Runs program $1 with the arguments $2 (quoted for sh) on a terminal (wide
# enough for every line) in the folder; the terminal's text, without its
# cursor controls and carriage returns, must be $3 and the status $4.
run_on_terminal() {
  status=0
  (cd "$folder" && env SHELL=/bin/sh LANG="$locale" LC_ALL="$locale" LOCPATH="$locpath" \
    WINEDEBUG=-all script -qec "stty cols 200; '$wine' '$1' $2" /dev/null) >"$work/terminal" ||
    status=$?
  shown=$(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/terminal" | tr -d '\r')
}
expect() {
  run_on_terminal "$1" "$2"
  if [ "$shown" != "$3" ] || [ "$status" != "$4" ]; then
    printf 'FAILED: %s %s under %s: status %s, shown:\n%s\nwanted status %s:\n%s\n' \
      "$(basename "$1")" "$2" "$locale" "$status" "$shown" "$4" "$3"
    failed=1
  fi
}

expect "$d88cut" "'サンプル.d88'" "Disk A を認識しました.
cutting ... PROG1
cutting ... PROG2
cutting ... NORMAL
cutting ... SASURAI
cutting ... POCO
Disk B を認識しました." 0
expect "$d88cut" "'ディスク🎮.d88'" "ファイルをオープンできません." 1
expect "$d88cut" "'ループ.d88'" "d88cut: ループ.d88: warning: the image lists more than 64 disks; only the first 64 were read" 0

# The same for a report of many lines: the terminal's text must hold the line $3.
expect_line() {
  run_on_terminal "$1" "$2"
  if ! printf '%s\n' "$shown" | grep -qxF "$3" || [ "$status" != "$4" ]; then
    printf 'FAILED: %s %s under %s: status %s, shown:\n%s\nwanted status %s and the line:\n%s\n' \
      "$(basename "$1")" "$2" "$locale" "$status" "$shown" "$4" "$3"
    failed=1
  fi
}

# d88info and d88diff: names in UTF-8 as text, in messages and reports.
expect "$d88info" "'Ελλάδα.d88'" 'd88info: Ελλάδα.d88: cannot open: No such file or directory' 1
expect_line "$d88info" "'名前.d88'" '  name:       "ゲーム"' 0
expect_line "$d88diff" "'サンプル.d88' '名前.d88'" 'image 2:    "名前.d88", 2 disks' 1
expect_line "$d88diff" "'サンプル.d88' '名前.d88'" '  name:       "SYNTH1" vs "ゲーム"' 1

# d88put: ASCII texts, the names in them as given. (Wine's console shows a
# character beyond U+FFFF, such as an emoji, as two unknown ones.)
expect "$d88put" "'Ελλάδα.d88' '新しい.d88'" \
  "d88put: Ελλάδα.d88: cannot open: No such file or directory" 1
expect "$d88put" "-C 'フォルダ' 'サンプル.d88' '新しい.d88'" \
  "d88put: フォルダ: holds none of PROG1, PROG2, NORMAL, SASURAI, POCO" 1

[ "$failed" = 0 ] && echo "the console lines read right under $locale"
exit "$failed"
