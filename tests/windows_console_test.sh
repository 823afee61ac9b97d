#!/bin/sh
# d88cut.exe on a console under wine: wine gives a program started on a
# terminal a console and shows what it writes there in the terminal's UTF-8,
# so what the program gave the console can be read back. The lines must read
# right under the locale's code page, whatever it is: d88cut's own Shift_JIS
# texts and the image's Japanese name alike.
#
# windows_console_test.sh WINE D88CUT_EXE SAMPLE_IMAGE LOCPATH LOCALE
set -eu
wine=$1 d88cut=$(realpath "$2") sample=$3 locpath=$4 locale=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/作業"
mkdir "$folder"
cp "$sample" "$folder/サンプル.d88"
# The same image with its first disk's size field 0: every directory entry
# leads back to that disk, and d88cut warns, naming the image.
cp "$sample" "$folder/ループ.d88"
printf '\000\000\000\000' | dd of="$folder/ループ.d88" bs=1 seek=28 conv=notrunc status=none

failed=0
# Runs d88cut on a terminal (wide enough for every line) in the folder; the
# terminal's text, without its cursor controls and carriage returns, must be
# $2 and the status $3.
expect() {
  status=0
  (cd "$folder" && env SHELL=/bin/sh LANG="$locale" LC_ALL="$locale" LOCPATH="$locpath" \
    WINEDEBUG=-all script -qec "stty cols 200; '$wine' '$d88cut' '$1'" /dev/null) >"$work/terminal" ||
    status=$?
  shown=$(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/terminal" | tr -d '\r')
  if [ "$shown" != "$2" ] || [ "$status" != "$3" ]; then
    printf 'FAILED: d88cut %s under %s: status %s, shown:\n%s\nwanted status %s:\n%s\n' \
      "$1" "$locale" "$status" "$shown" "$3" "$2"
    failed=1
  fi
}

expect サンプル.d88 "Disk A を認識しました.
cutting ... PROG1
cutting ... PROG2
cutting ... NORMAL
cutting ... SASURAI
cutting ... POCO
Disk B を認識しました." 0
expect ディスク🎮.d88 "ファイルをオープンできません." 1
expect ループ.d88 "d88cut: ループ.d88: warning: the image lists more than 64 disks; only the first 64 were read" 0

[ "$failed" = 0 ] && echo "d88cut's console lines read right under $locale"
exit "$failed"
