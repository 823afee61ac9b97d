#!/usr/bin/env bash
# Times d88cut on the long-walk image (64 disks whose identification lookups
# each walk every record to the end of the file) with 4 MiB and 16 MiB of
# records, prints the ratio of the two times, which a walk of linear cost
# keeps near 4, and counts the read and lseek calls of one run of each.
#   tests/time_hostile_image.sh [BUILD_DIR (build/default)]
set -euo pipefail

build=$(cd "${1:-build/default}" && pwd)
tool="$build/tool/d88cut"
make_image="$build/tests/make-hostile-image"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

record_bytes=32  # a 16-byte record header and 16 bytes of data
sizes=(4 16)
for mib in "${sizes[@]}"; do
  "$make_image" "walk-$mib.d88" $((mib * 1024 * 1024))
done

if ! command -v hyperfine >/dev/null && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends hyperfine >/dev/null ||
    echo "hyperfine could not be installed; timing with date" >&2
fi

declare -A seconds
if command -v hyperfine >/dev/null; then
  hyperfine -N -w 1 -r 5 --export-csv times.csv \
    "$tool walk-${sizes[0]}.d88" "$tool walk-${sizes[1]}.d88"
  # Rows in command order; the second column is the mean in seconds.
  seconds[${sizes[0]}]=$(awk -F, 'NR == 2 { print $2 }' times.csv)
  seconds[${sizes[1]}]=$(awk -F, 'NR == 3 { print $2 }' times.csv)
else
  for mib in "${sizes[@]}"; do
    best=
    for run in 1 2 3 4 5; do
      start=$(date +%s.%N)
      "$tool" "walk-$mib.d88" >/dev/null
      end=$(date +%s.%N)
      best=$(awk -v s="$start" -v e="$end" -v b="$best" \
        'BEGIN { t = e - s; print (b == "" || t < b) ? t : b }')
    done
    seconds[$mib]=$best
  done
fi

for mib in "${sizes[@]}"; do
  walked=$((64 * mib * 1024 * 1024 / record_bytes))
  printf '%2d MiB of records: %.3f s, about %d records walked\n' \
    "$mib" "${seconds[$mib]}" "$walked"
done
awk -v a="${seconds[${sizes[0]}]}" -v b="${seconds[${sizes[1]}]}" \
  'BEGIN { printf "time ratio 16 MiB / 4 MiB: %.2f\n", b / a }'

if command -v strace >/dev/null; then
  for mib in "${sizes[@]}"; do
    strace -f -c -e trace=read,lseek -o "calls-$mib.txt" "$tool" "walk-$mib.d88" >/dev/null
    awk -v mib="$mib" '$NF == "read" || $NF == "lseek" { printf "%2d MiB: %s %s calls\n", mib, $NF, $4 }' \
      "calls-$mib.txt"
  done
else
  echo "strace not found: system calls not counted" >&2
fi
