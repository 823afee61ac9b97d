#!/usr/bin/env bash
# Times d88diff against cmp on 64 x Disk A (bench/make-bench-image): the
# image against a byte-identical copy, and against a copy with one byte of
# the last disk's PROG2 changed, in paired rounds; prints the median ratio
# d88diff / cmp of each (targets: at most 1.5 and 2.5). Then d88diff on each
# of the reader's worst cases (bench/worst_cases.sh) against a byte-identical
# copy (the same, exit 0) and against a copy whose records carry other IDs
# (every record in one image only): time, peak resident size and output size
# (targets: within 3 s and 1 GB, under 1 MB of output).
#
# The identical copy stands for "the image against itself": given one path
# twice, cmp sees one file and reads nothing. The changed byte lies in the
# last disk so that cmp, which stops at the first difference, reads both
# files almost to their end, as d88diff always does.
#
#   bench/diff_bench.sh     (ROUNDS=N paired rounds, 10 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-10}

source bench/common.sh
bench_build
work=$build/diff-bench
rm -rf "$work"
mkdir -p "$work/json"

image=$work/a64.d88
"$build/bench/make-bench-image" 64 "$image"
cp "$image" "$work/a64-copy.d88"
# The byte: data offset 16 of track 67 R 5 (PROG2's first sector) of disk 63,
# found through d88info's track listing.
offset=$("$info" --json -t "$image" | jq '.disks[63].tracks[] | select(.track == 67) |
  .offset + ([.records[] | select(.r < 5) | 16 + .data_length] | add) + 16 + 16')
cp "$image" "$work/a64-changed.d88"
old=$(od -An -tu1 -j "$offset" -N1 "$image" | tr -d ' ')
printf "\\$(printf %03o $((old ^ 0x5A)))" |
  dd of="$work/a64-changed.d88" bs=1 seek="$offset" conv=notrunc status=none

# Both must see what the comparisons are about before their times mean
# anything.
"$diff" "$image" "$work/a64-copy.d88" >/dev/null ||
  { echo "d88diff does not find the copy the same" >&2; exit 1; }
status=0
"$diff" "$image" "$work/a64-changed.d88" >"$work/changed.txt" || status=$?
[ "$status" -eq 1 ] && grep -q '^    PROG2    differs: 1 of 12288 bytes' "$work/changed.txt" ||
  { echo "d88diff does not find the changed PROG2 byte (status $status)" >&2; exit 1; }
cmp -s "$image" "$work/a64-copy.d88"
! cmp -s "$image" "$work/a64-changed.d88"

echo
echo "== d88diff / cmp on 64 x Disk A ($(stat -c %s "$image") bytes), median of $rounds paired rounds =="
printf '%-18s %10s %10s %8s  %s\n' against "cmp ms" "d88diff ms" ratio "round ratios min-max"
for against in copy changed; do
  other=$work/a64-$against.d88
  : >"$work/$against.rounds"
  for ((r = 1; r <= rounds; r++)); do
    json=$work/json/$against-$r.json
    # -i: both end with status 1 on the changed copy.
    hyperfine -N -i -w 5 -r 30 --style none --export-json "$json" \
      "cmp $image $other" "$diff $image $other" >/dev/null 2>&1
    jq -r '[.results[0].median, .results[1].median] | @tsv' "$json" >>"$work/$against.rounds"
  done
  ratios=$(awk '{ print $2 / $1 }' "$work/$against.rounds")
  printf '%-18s %10.2f %10.2f %8.2f  %s-%s\n' "$against" \
    "$(awk '{ print $1 * 1000 }' "$work/$against.rounds" | median)" \
    "$(awk '{ print $2 * 1000 }' "$work/$against.rounds" | median)" \
    "$(median <<<"$ratios")" "$(sort -g <<<"$ratios" | head -1)" "$(sort -g <<<"$ratios" | tail -1)"
done
echo "(targets: d88diff at most 1.5 x cmp against the copy, 2.5 x against the changed copy)"

# The worst cases, each against a byte-identical copy and against one with
# other IDs.
mkdir -p "$work/worst"
make_worst_cases "$work/worst"
make_other_ids "$work/worst"
echo
echo "== d88diff on the worst cases (hyperfine, 3 runs, mean seconds; peak resident size; output) =="
printf '%-17s %9s %9s %12s %12s %12s  %s\n' image "copy s" "IDs s" "IDs status" "IDs peak MB" \
  "IDs output" "within 3 s, 1 GB, 1 MB"
for name in "${worst_images[@]}"; do
  image=$work/worst/$name.d88
  cp "$image" "$work/worst/$name-copy.d88"
  hyperfine -N -i -w 1 -r 3 --style none --export-json "$work/json/worst-$name.json" \
    "$diff $image $work/worst/$name-copy.d88" "$diff $image $work/worst/$name-ids.d88" \
    >/dev/null 2>&1
  copy_status=0
  "$diff" "$image" "$work/worst/$name-copy.d88" >/dev/null 2>&1 || copy_status=$?
  status=0
  /usr/bin/time -f %M -o "$work/worst/$name.rss" "$diff" "$image" "$work/worst/$name-ids.d88" \
    >"$work/worst/$name.out" 2>/dev/null || status=$?
  # The last line: time notes a status other than 0 on a line before.
  peak=$(tail -1 "$work/worst/$name.rss" | awk '{ printf "%.0f", $1 / 1024 }')
  bytes=$(stat -c %s "$work/worst/$name.out")
  read -r copy_time ids_time <<<"$(jq -r '[.results[0].mean, .results[1].mean] | @tsv' \
    "$work/json/worst-$name.json")"
  ok=yes
  # A copy is the same (exit 0), unless the reader refuses the image (2).
  [ "$copy_status" -eq 0 ] || [ "$status" -eq 2 ] || ok=NO
  awk -v t="$ids_time" -v m="$peak" -v o="$bytes" 'BEGIN { exit !(t > 3 || m > 1024 || o >= 1048576) }' &&
    ok=NO
  printf '%-17s %9.3f %9.3f %12s %12s %12s  %s\n' "$name" "$copy_time" "$ids_time" "$status" \
    "$peak" "$bytes" "$ok"
done
