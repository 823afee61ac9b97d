#!/usr/bin/env bash
# Times d88conv on the sample's Disk A (a 2D disk) against cat in paired
# rounds: to HFE against cat of the D88 and its HFE together (target: at
# most 6), to a raw image against cat of the D88 into a file (target: at most
# 1.5); then 1,000 conversions of the disk to HFE in a loop (target: under
# 5 s in all).
#
#   bench/conv_bench.sh     (ROUNDS=N paired rounds, 10 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-10}

source bench/common.sh
bench_build
work=$build/conv-bench
rm -rf "$work"
mkdir -p "$work/json"

# The sample's Disk A alone, as the D88 of that one disk.
disk=$work/disk-a.d88
"$conv" --disk 0 "$build/sample/sample.d88" "$disk" >/dev/null
"$conv" -f "$disk" "$work/disk-a.hfe" >/dev/null
"$conv" -f "$disk" "$work/disk-a.2d" >/dev/null
# The raw image comes back byte for byte through the D88 made of it.
"$conv" -f "$work/disk-a.2d" "$work/back.d88" >/dev/null
"$conv" -f "$work/back.d88" "$work/back.2d" >/dev/null
cmp -s "$work/disk-a.2d" "$work/back.2d" ||
  { echo "the raw image did not come back byte for byte" >&2; exit 1; }

# Through the shell, for cat's redirection into a file as d88conv writes one;
# hyperfine takes the shell's start off.
paired_rounds hfe "" "$conv -f $disk $work/disk-a.hfe" "cat $disk $work/disk-a.hfe > $work/cat.out"
paired_rounds raw "" "$conv -f $disk $work/disk-a.2d" "cat $disk > $work/cat.out"

echo
echo "== d88conv / cat on the sample's Disk A ($(stat -c %s "$disk") bytes; HFE $(stat -c %s "$work/disk-a.hfe") bytes), median of $rounds paired rounds =="
printf '%-5s %12s %9s %8s  %s\n' to "d88conv ms" "cat ms" ratio target
for name in hfe raw; do
  case $name in hfe) target="at most 6 (cat of the D88 and its HFE)" ;; raw) target="at most 1.5" ;; esac
  printf '%-5s %12.2f %9.2f %8.3f  %s\n' "$name" "$(median_ms "$name" 1)" "$(median_ms "$name" 2)" \
    "$(awk '{ print $1 / $2 }' "$work/$name.rounds" | median)" "$target"
done

# 1,000 conversions one after another, each a process of its own.
start=$(date +%s.%N)
for ((i = 0; i < 1000; i++)); do
  "$conv" -f "$disk" "$work/loop.hfe" >/dev/null
done
end=$(date +%s.%N)
echo
awk -v s="$start" -v e="$end" \
  'BEGIN { printf "1000 conversions to HFE in a loop: %.2f s (target: under 5 s)\n", e - s }'
