#!/usr/bin/env bash
# Times d88cut, d88info -t and d88info --json -t side by side, in one hyperfine run, on the
# reader's worst cases (bench/make-worst-case):
#   zigzag-64000     a Disk A visited 32 times whose every track sits behind
#                    64,000 fillers without data: about 0.7 billion headers
#                    read in one run of d88cut;
#   zigzag-4k-16mib  the same with 4,000 fillers of 4 KiB: every lookup passes
#                    16 MiB;
#   long-walk-16mib  64 entries whose identification lookups walk 16 MiB of
#                    records that never end the walk;
#   many-headers     32 Disk A headers at their own offsets whose tracks all
#                    start at one zigzag run of 64,000 fillers: a d88info that
#                    walked each disk's tracks anew would walk it 32 times;
# and the 4 MiB variants of the zigzag and long walk (1,000 fillers; 4 MiB of
# records), then prints the time ratios 16 MiB / 4 MiB and the read calls
# d88cut makes on each image. Targets on the development machine: d88cut
# within 2 s, d88info -t and d88info --json -t within 3 s on each, ratios at
# most 5.
#
#   bench/worst_cases.sh    (RUNS=N timed runs per command, 3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-3}

source bench/common.sh
bench_build
make_image=$build/bench/make-worst-case
work=$build/worst-cases
rm -rf "$work"
mkdir -p "$work/images" "$work/out"

"$make_image" zigzag 64000 0 "$work/images/zigzag-64000.d88"
"$make_image" zigzag 4000 4096 "$work/images/zigzag-4k-16mib.d88"
"$make_image" long-walk $((16 << 20)) "$work/images/long-walk-16mib.d88"
"$make_image" zigzag 1000 4096 "$work/images/zigzag-4k-4mib.d88"
"$make_image" long-walk $((4 << 20)) "$work/images/long-walk-4mib.d88"
"$make_image" many-headers 32 64000 "$work/images/many-headers.d88"
images=(zigzag-64000 zigzag-4k-16mib long-walk-16mib zigzag-4k-4mib long-walk-4mib many-headers)

# One hyperfine run over all commands, so that the machine's drift hits them
# alike; d88cut cuts its files into a scratch directory.
commands=()
for image in "${images[@]}"; do
  commands+=("$tool ../images/$image.d88" "$info -t ../images/$image.d88"
             "$info --json -t ../images/$image.d88")
done
cd "$work/out"
hyperfine -N -w 1 -r "$runs" --style basic --export-json "$work/times.json" "${commands[@]}" \
  >"$work/hyperfine.txt"

mean() {  # command index -> mean seconds
  jq -r ".results[$1].mean" "$work/times.json"
}
declare -A cut_time info_time
echo
echo "== d88cut, d88info -t and --json -t on the worst cases (hyperfine, $runs runs, mean seconds) =="
printf '%-16s %6s %9s %11s %11s %18s\n' image MiB d88cut "d88info -t" "--json -t" "within 2 / 3 / 3 s"
for i in "${!images[@]}"; do
  image=${images[$i]}
  cut_time[$image]=$(mean $((3 * i)))
  info_time[$image]=$(mean $((3 * i + 1)))
  json_time=$(mean $((3 * i + 2)))
  mib=$(awk -v b="$(stat -c %s "../images/$image.d88")" 'BEGIN { printf "%.1f", b / 1048576 }')
  awk -v n="$image" -v m="$mib" -v c="${cut_time[$image]}" -v t="${info_time[$image]}" \
    -v j="$json_time" \
    'BEGIN { printf "%-16s %6s %9.3f %11.3f %11.3f %8s / %s / %s\n", n, m, c, t, j,
             c <= 2 ? "yes" : "NO", t <= 3 ? "yes" : "NO", j <= 3 ? "yes" : "NO" }'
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
