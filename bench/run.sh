#!/usr/bin/env bash
# Times d88cut against the floor (bench/floor.c: the same job on the whole
# image read in one go) and prints, per image: the median ratio d88cut / floor
# over paired rounds, the time per disk from 1 to 64 disks, the read and seek
# system calls each program makes on the image and per sector lookup, the
# reader's Google Benchmark figures, d88info against sha1sum and md5sum (on
# Disk A copies and on disks of the N88-BASIC file system),
# d88info --find against grep -c,
# d88put and d88patch apply against cat, d88diff against cmp
# (bench/diff_bench.sh), d88conv against cat (bench/conv_bench.sh), d88get
# and d88ls on 64 full N88-BASIC disks against a floor and d88info
# (bench/n88_tools.sh), and
# (bench/worst_cases.sh) the tools' times on the
# reader's worst cases. Ratios and counts are what to compare:
# the absolute times of a shared machine drift from run to run.
#
#   bench/run.sh            (ROUNDS=N for more or fewer paired rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

rounds=${ROUNDS:-10}

source bench/common.sh
bench_build
floor=$build/bench/d88cut-floor
work=$build/bench-run
rm -rf "$work"
mkdir -p "$work/images" "$work/out-tool" "$work/out-floor" "$work/json"

cp "$build/sample/sample.d88" "$work/images/sample.d88"
for n in 1 8 64; do "$build/bench/make-bench-image" "$n" "$work/images/a$n.d88"; done

# Sector lookups the tool makes: one identification read per disk, and one
# per sector of the five files on each Disk A.
file_sectors=$(((0x3700 + 0x3000 + 0x3000 + 0x3000 + 0x8800) / 256))
declare -A disks=([sample]=2 [a1]=1 [a8]=8 [a64]=64)
declare -A disk_a=([sample]=1 [a1]=1 [a8]=8 [a64]=64)
images=(sample a1 a8 a64)

# Both programs must cut the same files before their times mean anything.
for image in "${images[@]}"; do
  (cd "$work/out-tool" && "$tool" "../images/$image.d88" >/dev/null)
  (cd "$work/out-floor" && "$floor" "../images/$image.d88" >/dev/null)
  for name in PROG1 PROG2 NORMAL SASURAI POCO; do
    cmp -s "$work/out-tool/$name" "$work/out-floor/$name" ||
      { echo "d88cut and the floor cut different $name from $image" >&2; exit 1; }
  done
done

# Paired rounds: each round times both programs back to back with hyperfine,
# so drift of the machine hits both alike; a round's ratio is the ratio of its
# medians, and the figure is the median ratio over the rounds.
declare -A ratio ratio_spread tool_median floor_median added
cd "$work/out-tool"
for image in "${images[@]}"; do
  case $image in a64) runs=15 ;; a8) runs=30 ;; *) runs=60 ;; esac
  : >"$work/$image.rounds"
  for ((r = 1; r <= rounds; r++)); do
    json=$work/json/$image-$r.json
    hyperfine -N -w 5 -r "$runs" --style none --export-json "$json" \
      "$floor ../images/$image.d88" "$tool ../images/$image.d88" >/dev/null 2>&1
    jq -r '[.results[0].median, .results[1].median] | @tsv' "$json" >>"$work/$image.rounds"
  done
  ratio[$image]=$(awk '{ print $2 / $1 }' "$work/$image.rounds" | median)
  ratio_min=$(awk '{ print $2 / $1 }' "$work/$image.rounds" | sort -g | head -1)
  ratio_max=$(awk '{ print $2 / $1 }' "$work/$image.rounds" | sort -g | tail -1)
  floor_median[$image]=$(awk '{ print $1 }' "$work/$image.rounds" | median)
  tool_median[$image]=$(awk '{ print $2 }' "$work/$image.rounds" | median)
  ratio_spread[$image]="$ratio_min-$ratio_max"
done

echo
echo "== d88cut / floor, median of $rounds paired rounds (hyperfine, warm-up 5) =="
printf '%-8s %6s %8s  %s\n' image disks ratio "round ratios min-max"
for image in "${images[@]}"; do
  printf '%-8s %6d %8.3f  %s\n' "$image" "${disks[$image]}" "${ratio[$image]}" "${ratio_spread[$image]}"
done

echo
echo "== time per disk, 1 to 64 copies of Disk A (milliseconds, medians) =="
printf '%-6s %12s %12s %16s %16s\n' disks d88cut/disk floor/disk "d88cut added/disk" "floor added/disk"
prev_n=0 prev_tool=0 prev_floor=0
for n in 1 8 64; do
  t=${tool_median[a$n]} f=${floor_median[a$n]}
  if [ "$prev_n" -eq 0 ]; then added_tool=- added_floor=-; else
    added_tool=$(awk -v a="$t" -v b="$prev_tool" -v d=$((n - prev_n)) 'BEGIN { printf "%.3f", (a - b) * 1000 / d }')
    added_floor=$(awk -v a="$f" -v b="$prev_floor" -v d=$((n - prev_n)) 'BEGIN { printf "%.3f", (a - b) * 1000 / d }')
  fi
  awk -v t="$t" -v f="$f" -v n="$n" -v at="$added_tool" -v af="$added_floor" \
    'BEGIN { printf "%-6d %12.3f %12.3f %16s %16s\n", n, t * 1000 / n, f * 1000 / n, at, af }'
  prev_n=$n prev_tool=$t prev_floor=$f
  added[$n]=$added_tool
done
awk -v a="${added[64]}" -v b="${added[8]}" \
  'BEGIN { printf "flatness: d88cut time added per disk from 8 to 64 / from 1 to 8: %.3f\n", a / b }'

echo
echo "== read and seek system calls on the image (strace -c -f) =="
# The reader reads the image whole when it opens it: its calls do not grow
# with the lookups.
printf '%-8s %8s %8s %8s %8s %8s %14s\n' image "tool rd" "tool sk" "floor rd" "floor sk" lookups "per lookup"
for image in "${images[@]}"; do
  read -r tr ts <<<"$(count_calls "$tool" "../images/$image.d88")"
  read -r fr fs <<<"$(count_calls "$floor" "../images/$image.d88")"
  lookups=$((disks[$image] + disk_a[$image] * file_sectors))
  per=$(awk -v c=$((tr + ts)) -v l="$lookups" 'BEGIN { printf "%.4f", c / l }')
  printf '%-8s %8d %8d %8d %8d %8d %14s\n' "$image" "$tr" "$ts" "$fr" "$fs" "$lookups" "$per"
done

echo
echo "== reader (Google Benchmark, median of 5 repetitions) =="
"$build/bench/reader_bench" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/json/reader.json" 2>/dev/null
jq -r '.benchmarks[] | select(.aggregate_name == "median") |
  if .per_lookup then "\(.name) \(.label): \(.per_lookup * 1e9 | . * 10 | round / 10) ns per sector lookup"
  elif .per_record then "\(.name): \(.per_record * 1e9 | . * 100 | round / 100) ns per record"
  else "\(.name): \(.real_time * 100 | round / 100) \(.time_unit)" end' "$work/json/reader.json"
jq -r '[.benchmarks[] | select(.aggregate_name == "median") | select(.per_record)] |
  (map(select(.name | startswith("BM_LookupWalk")))[0].per_record) as $walk |
  (map(select(.name | startswith("BM_PlainReadBaseline")))[0].per_record) as $plain |
  "walked record / plain-read record: \($walk / $plain * 1000 | round / 1000)"' "$work/json/reader.json"

echo
echo "== N88-BASIC file system read (Google Benchmark, median of 5 repetitions) =="
"$build/bench/n88_bench" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/json/n88.json" 2>/dev/null
jq -r '[.benchmarks[] | select(.aggregate_name == "median")] |
  (map(select(.name | startswith("BM_N88ReadFileSystem")))[0].per_sector) as $fs |
  (map(select(.name | startswith("BM_N88FilesSectorsBaseline")))[0].per_sector) as $plain |
  "file system read: \($fs * 1e9 | . * 10 | round / 10) ns per file sector, " +
  "\($fs / $plain * 100 | round / 100) x reading the sectors alone"' "$work/json/n88.json"

# The median over NAME's rounds of the ratio EXPRESSION (awk, of the columns
# $1, $2, ...), against its target of at most 2.
ratio_line() {  # name expression
  awk "{ print $2 }" "$work/$1.rounds" | median |
    awk '{ printf "ratio: %.3f (target: at most 2)\n", $1 }'
}

# d88info hashes every disk's stored bytes and payload and every cut file:
# at most twice the time of sha1sum plus md5sum over the same image, timed in
# paired rounds as above (the ratio is d88info's median over the sum of the
# two medians).
a64=$work/images/a64.d88
paired_rounds info -N "$info $a64" "sha1sum $a64" "md5sum $a64"
echo
echo "== d88info / (sha1sum + md5sum) on 64 x Disk A, median of $rounds paired rounds =="
ratio_line info '$1 / ($2 + $3)'
printf 'medians (ms): d88info %.1f, sha1sum %.1f, md5sum %.1f\n' \
  "$(median_ms info 1)" "$(median_ms info 2)" "$(median_ms info 3)"

# The same on 64 full 2D disks of the N88-BASIC file system, whose file
# systems d88info reads, once each, and lists.
n64=$work/images/n64.d88
"$build/bench/make-bench-image" n88 64 "$n64"
paired_rounds info-n88 -N "$info $n64" "sha1sum $n64" "md5sum $n64"
echo
echo "== d88info / (sha1sum + md5sum) on 64 full N88-BASIC 2D disks, median of $rounds paired rounds =="
ratio_line info-n88 '$1 / ($2 + $3)'
printf 'medians (ms): d88info %.1f, sha1sum %.1f, md5sum %.1f\n' \
  "$(median_ms info-n88 1)" "$(median_ms info-n88 2)" "$(median_ms info-n88 3)"

# d88info --find searches every record of every track and each Disk A's
# files: at most twice the time of grep -c over the same image, for a text
# that is not on it (grep then ends with status 1, hence the shell); paired
# rounds as above.
paired_rounds find "" "$info --find GAME $a64" "grep -c -a -F GAME $a64 || true"
echo
echo "== d88info --find / grep -c on 64 x Disk A, median of $rounds paired rounds =="
ratio_line find '$1 / $2'
printf 'medians (ms): d88info --find %.1f, grep -c %.1f\n' "$(median_ms find 1)" "$(median_ms find 2)"

# d88put writes a whole new image: putting one edited file into disk 0 of
# 64 x Disk A against copying the image with cat, at most twice its time.
# Both run through the shell (for cat's redirection), whose start hyperfine
# takes off; paired rounds as above. Each round replaces the last one's
# image, d88put with -f as cat's redirection does.
mkdir -p "$work/put-files"
(cd "$work/put-files" && "$tool" "$a64" >/dev/null && rm PROG1 NORMAL SASURAI POCO &&
  printf 'EDIT' | dd of=PROG2 bs=1 seek=1000 conv=notrunc 2>/dev/null)
"$put" -f -C "$work/put-files" --disk 0 "$a64" "$work/put.d88" >/dev/null
[ "$(cmp -l "$a64" "$work/put.d88" | wc -l)" -eq 4 ] ||
  { echo "d88put did not change exactly the 4 edited bytes" >&2; exit 1; }
paired_rounds put "" "$put -f -C $work/put-files --disk 0 $a64 $work/put.d88" \
  "cat $a64 > $work/cat.d88"
echo
echo "== d88put / cat on 64 x Disk A (one file put into disk 0), median of $rounds paired rounds =="
ratio_line put '$1 / $2'
printf 'medians (ms): d88put %.1f, cat %.1f; d88put peak resident size %s KB\n' \
  "$(median_ms put 1)" "$(median_ms put 2)" \
  "$(/usr/bin/time -f %M "$put" -f -C "$work/put-files" --disk 0 "$a64" "$work/put.d88" 2>&1 >/dev/null)"

# d88patch apply also writes a whole new image: a patch touching all five
# files (a byte in every 64 of each) applied to disk 0 of 64 x Disk A,
# against cat as above.
mkdir -p "$work/patch-files"
(cd "$work/patch-files" && "$tool" "$a64" >/dev/null &&
  for name in PROG1 PROG2 NORMAL SASURAI POCO; do
    python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read())
for i in range(0, len(b), 64):
    if p != "PROG1" or not 256 <= i < 260: b[i] ^= 0x5A
open(p, "wb").write(b)' "$name"
  done)
"$put" -f -C "$work/patch-files" --disk 0 "$a64" "$work/patch-edited.d88" >/dev/null
"$patch" make -f --disk 0 "$a64" "$work/patch-edited.d88" "$work/all.d88patch" >/dev/null
"$patch" apply -f --disk 0 "$work/all.d88patch" "$a64" "$work/patched.d88" >/dev/null
cmp -s "$work/patch-edited.d88" "$work/patched.d88" ||
  { echo "d88patch apply did not give the edited image" >&2; exit 1; }
paired_rounds patch "" "$patch apply -f --disk 0 $work/all.d88patch $a64 $work/patched.d88" \
  "cat $a64 > $work/cat.d88"
echo
echo "== d88patch apply / cat on 64 x Disk A (all five files patched in disk 0), median of $rounds paired rounds =="
ratio_line patch '$1 / $2'
printf 'medians (ms): d88patch apply %.1f, cat %.1f; patch %s bytes\n' \
  "$(median_ms patch 1)" "$(median_ms patch 2)" \
  "$(wc -c <"$work/all.d88patch")"

echo
echo "JSON exports: $work/json"

D88_BENCH_BUILT=1 bash "$root/bench/diff_bench.sh"

D88_BENCH_BUILT=1 bash "$root/bench/conv_bench.sh"

D88_BENCH_BUILT=1 bash "$root/bench/n88_tools.sh"

echo
D88_BENCH_BUILT=1 bash "$root/bench/worst_cases.sh"
