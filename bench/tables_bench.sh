#!/usr/bin/env bash
# The tools that read files by a table, against the tools they must keep
# pace with, in paired hyperfine rounds (median ratio of the rounds'
# medians): d88get --disk 0 on 64 copies of Disk A against d88cut cutting all
# 64; d88get on the sample against the floor (bench/floor.c), beside d88cut
# against the floor; d88ls on 64
# copies against d88info. The reader's case BM_ReadTable1000 (reader_bench)
# gives the time to read and check a table of 1,000 files.
#
#   bench/tables_bench.sh      (ROUNDS=N for more or fewer paired rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-5}

source bench/common.sh
bench_build
floor=$build/bench/d88cut-floor
get=$build/get/d88get
ls=$build/ls/d88ls
work=$build/bench-tables
rm -rf "$work"
mkdir -p "$work/images" "$work/cut" "$work/get" "$work/floor" "$work/json"
cp "$build/sample/sample.d88" "$work/images/sample.d88"
"$build/bench/make-bench-image" 64 "$work/images/a64.d88"

# d88get must write what d88cut cuts before its time means anything.
(cd "$work/cut" && "$tool" ../images/a64.d88 >/dev/null)
"$get" --disk 0 -C "$work/get" "$work/images/a64.d88" >/dev/null
for name in PROG1 PROG2 NORMAL SASURAI POCO; do
  cmp -s "$work/cut/$name" "$work/get/$name" ||
    { echo "d88get and d88cut wrote different $name" >&2; exit 1; }
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Paired rounds of BASELINE and COMMAND, run in DIR; prints the median ratio
# COMMAND / BASELINE and its milliseconds.
pair() {  # name dir baseline command
  local name=$1 dir=$2 key
  key=$(printf '%s' "$1" | tr -c 'A-Za-z0-9' '_')
  local rounds_file=$work/$key.rounds
  : >"$rounds_file"
  for ((r = 1; r <= rounds; r++)); do
    # Each run writes its files afresh: none of them stands there before it.
    (cd "$dir" && hyperfine -N -w 5 -r 30 --style none --export-json "$work/json/$key-$r.json" \
      --prepare "rm -f PROG1 PROG2 NORMAL SASURAI POCO" "$3" "$4" >/dev/null 2>&1)
    jq -r '[.results[0].median, .results[1].median] | @tsv' "$work/json/$key-$r.json" >>"$rounds_file"
  done
  printf '%-34s %8.3f   %8.3f ms vs %8.3f ms\n' "$name" \
    "$(awk '{ print $2 / $1 }' "$rounds_file" | median)" \
    "$(awk '{ print $2 * 1000 }' "$rounds_file" | median)" \
    "$(awk '{ print $1 * 1000 }' "$rounds_file" | median)"
}

echo "== ratio (median of $rounds paired rounds), the tool's time vs its baseline's =="
pair "d88get --disk 0 a64 / d88cut a64" "$work/get" "$tool ../images/a64.d88" \
  "$get --disk 0 ../images/a64.d88"
pair "d88get sample / floor" "$work/floor" "$floor ../images/sample.d88" \
  "$get ../images/sample.d88"
pair "d88cut sample / floor (for scale)" "$work/floor" "$floor ../images/sample.d88" \
  "$tool ../images/sample.d88"
pair "d88ls a64 / d88info a64" "$work" "$info images/a64.d88" "$ls images/a64.d88"

echo
echo "== reading and checking a table of 1,000 files (reader_bench) =="
"$build/bench/reader_bench" --benchmark_filter=BM_ReadTable1000 2>/dev/null | tail -n 1
