#!/usr/bin/env bash
# Times d88cut, d88info, d88info -t and d88info --json -t side by side, in one
# hyperfine run, on the reader's worst cases (bench/make-worst-case):
#   zigzag-64000     a Disk A visited 32 times whose every track sits behind
#                    64,000 fillers without data: about 0.7 billion headers
#                    passed by the lookups of one run of d88cut;
#   zigzag-4k-16mib  the same with 4,000 fillers of 4 KiB: every lookup passes
#                    16 MiB;
#   long-walk-16mib  64 entries whose identification lookups walk 16 MiB of
#                    records that never end the walk;
#   many-headers     32 Disk A headers at their own offsets whose tracks all
#                    start at one zigzag run of 64,000 fillers: a d88info that
#                    walked each disk's tracks anew would walk it 32 times;
#   merging-64000    64 disk headers whose 164 tracks each start at a record
#                    of their own, all walks leading through a few jump records
#                    into one run of 64,000 fillers and then a Disk A's sectors;
#   merging-235mib   the same with 60,000 fillers of 4,080 data bytes;
#   merging-256mib+1 that image padded to 256 MiB + 1 byte, above the reader's
#                    memory limit;
# and the 4 MiB variants of the zigzag and long walk (1,000 fillers; 4 MiB of
# records), with d88diff comparing each against a copy whose records carry
# other IDs (every record in one image only: millions of differences), then
# prints the time ratios 16 MiB / 4 MiB and the read calls d88cut makes on
# each image. Targets on the development machine: d88cut within 2 s, each
# d88info and d88diff within 3 s on each, ratios at most 5.
#
#   bench/worst_cases.sh    (RUNS=N timed runs per command, 3 by default;
#                            WARMUP=N warm-up runs, 1 by default)
#   BASELINE=DIR bench/worst_cases.sh
#                            the same commands of another build (DIR holds its
#                            tool/d88cut, info/d88info and diff/d88diff, e.g.
#                            build/bench of a checkout of an earlier commit) in
#                            the same hyperfine run, before each of this
#                            build's
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-3}
warmup=${WARMUP:-1}
baseline=${BASELINE:-}

source bench/common.sh
bench_build
work=$build/worst-cases
rm -rf "$work"
mkdir -p "$work/images" "$work/out"

make_worst_cases "$work/images"
make_other_ids "$work/images"
images=("${worst_images[@]}")

# One hyperfine run over all commands, so that the machine's drift hits them
# alike; d88cut cuts its files into a scratch directory. With a baseline, its
# five commands on an image come before this build's.
builds=("$build")
[ -n "$baseline" ] && builds=("$(cd "$baseline" && pwd)" "$build")
kinds=("" "" "-t " "--json -t ")
per=5  # commands per image and build
commands=()
for image in "${images[@]}"; do
  for dir in "${builds[@]}"; do
    commands+=("$dir/tool/d88cut ../images/$image.d88")
    for k in 1 2 3; do commands+=("$dir/info/d88info ${kinds[$k]}../images/$image.d88"); done
    # An earlier d88diff may hold every difference in memory: only this
    # build's runs (the baseline's slot runs true).
    if [ "$dir" = "$build" ]; then
      commands+=("$dir/diff/d88diff ../images/$image.d88 ../images/$image-ids.d88")
    else
      commands+=(true)
    fi
  done
done
cd "$work/out"
hyperfine -N -w "$warmup" -r "$runs" -i --style basic --export-json "$work/times.json" \
  "${commands[@]}" >"$work/hyperfine.txt"

mean() {  # command index -> mean seconds
  jq -r ".results[$1].mean" "$work/times.json"
}
# Mean of command `kind` (0 d88cut, 1 d88info, 2 -t, 3 --json -t, 4 d88diff)
# of build `b` (0: the first of builds) on image number i.
time_of() {  # i b kind
  mean $(((${#builds[@]} * $1 + $2) * per + $3))
}
declare -A cut_time info_time
this=$((${#builds[@]} - 1))
echo
echo "== d88cut, d88info and d88diff on the worst cases (hyperfine, $runs runs, mean seconds$([ -n "$baseline" ] && echo "; before / after: $baseline, then this build")) =="
printf '%-17s %6s %17s %17s %17s %17s %17s %18s\n' image MiB d88cut d88info "d88info -t" \
  "--json -t" "d88diff other IDs" "within 2 / 3 s"
for i in "${!images[@]}"; do
  image=${images[$i]}
  cut_time[$image]=$(time_of "$i" "$this" 0)
  info_time[$image]=$(time_of "$i" "$this" 2)
  row=()
  ok=yes
  for kind in 0 1 2 3 4; do
    after=$(time_of "$i" "$this" "$kind")
    limit=$([ "$kind" -eq 0 ] && echo 2 || echo 3)
    awk -v t="$after" -v l="$limit" 'BEGIN { exit !(t > l) }' && ok=NO
    if [ -n "$baseline" ] && [ "$kind" -eq 4 ]; then
      row+=("$(awk -v b="$after" 'BEGIN { printf "- / %.3f", b }')")
    elif [ -n "$baseline" ]; then
      row+=("$(awk -v a="$(time_of "$i" 0 "$kind")" -v b="$after" 'BEGIN { printf "%.3f / %.3f", a, b }')")
    else
      row+=("$(awk -v b="$after" 'BEGIN { printf "%.3f", b }')")
    fi
  done
  mib=$(awk -v b="$(stat -c %s "../images/$image.d88")" 'BEGIN { printf "%.1f", b / 1048576 }')
  printf '%-17s %6s %17s %17s %17s %17s %17s %18s\n' "$image" "$mib" "${row[@]}" "$ok"
done

echo
echo "== time ratio 16 MiB / 4 MiB (at most 5: no faster than the file grows) =="
for pair in zigzag-4k long-walk; do
  awk -v n="$pair" -v c4="${cut_time[$pair-4mib]}" -v c16="${cut_time[$pair-16mib]}" \
    -v t4="${info_time[$pair-4mib]}" -v t16="${info_time[$pair-16mib]}" \
    'BEGIN { printf "%-10s d88cut %.2f   d88info -t %.2f\n", n, c16 / c4, t16 / t4 }'
done

echo
echo "== read calls d88cut makes on the image (strace -c -f -P) =="
for image in "${images[@]}"; do
  read -r reads seeks <<<"$(count_calls "$tool" "../images/$image.d88")"
  printf '%-16s read %d  lseek %d\n' "$image" "$reads" "$seeks"
done
echo
echo "hyperfine's own report: $work/hyperfine.txt; JSON: $work/times.json"
