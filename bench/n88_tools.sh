#!/usr/bin/env bash
# d88get and d88ls on 64 full N88-BASIC 2D disks (bench/make_n88_bench_image.cpp:
# every cluster used by files), against their baselines in paired hyperfine
# rounds (median ratio of the rounds' medians). The disks come as 64 images
# of one disk, as disks mostly do, and for scale as one image of all 64.
# - d88get --disk N of every file of each disk, one run per disk, each into a
#   folder of its own, against the floor (bench/n88_floor.c) writing the same
#   bytes to the same files, one run per disk that reads the disk's span of
#   the image (target on the 64 images: at most 1.5), and for scale against
#   the floor writing each file through a temporary name (a look at the
#   name, a temporary file beside it renamed onto it), as d88get does where
#   it cannot write a file without a name and then link it. On the one image each
#   d88get run reads the whole image, as the reader holds its image whole,
#   so it is shown beside the floor reading the whole image too.
# - d88ls against d88info of the same disks (target: at most 1).
# Then the system calls of one run of d88get and of the floor on one disk.
#
#   bench/n88_tools.sh      (ROUNDS=N paired rounds, 5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-5}

source bench/common.sh
bench_build
get=$build/get/d88get
ls=$build/ls/d88ls
floor=$build/bench/d88get-n88-floor
work=$build/n88-bench
disks=64
rm -rf "$work"
mkdir -p "$work/json" "$work/disks"
"$build/bench/make-n88-bench-image" "$work/disks"
files=$(cat "$work/disks"/all-*.txt | wc -l)
bytes=$(cat "$work/disks"/all-*.txt | awk '{ s += $1 } END { print s * 256 }')

# One script per command that runs it once per disk; disks hold files of one
# name, so each disk's go into a folder of their own, made afresh before
# each timed run.
commands=(each-floor each-get each-safe all-floor all-get all-whole)
for who in "${commands[@]}"; do
  case $who in
    each-floor) run="\"$floor\" \"$work/disks/\$n.d88\" \"$work/disks/\$n.txt\"" ;;
    each-get) run="\"$get\" --disk 0 \"$work/disks/\$n.d88\" -C" ;;
    each-safe) run="\"$floor\" --safe \"$work/disks/\$n.d88\" \"$work/disks/\$n.txt\"" ;;
    all-floor) run="\"$floor\" \"$work/disks/all.d88\" \"$work/disks/all-\$n.txt\"" ;;
    all-get) run="\"$get\" --disk \$n \"$work/disks/all.d88\" -C" ;;
    all-whole) run="\"$floor\" --whole \"$work/disks/all.d88\" \"$work/disks/all-\$n.txt\"" ;;
  esac
  echo "for ((n = 0; n < $disks; n++)); do $run \"$work/out/$who/\$n\" >/dev/null; done" >"$work/$who.sh"
done
{
  echo "rm -rf \"$work/out\""
  echo "for ((n = 0; n < $disks; n++)); do"
  for who in "${commands[@]}"; do echo "  mkdir -p \"$work/out/$who/\$n\""; done
  echo "done"
} >"$work/fresh.sh"
fresh="bash $work/fresh.sh"

# d88get must write what the floor writes, and say so, before its time means
# anything.
$fresh
for who in "${commands[@]}"; do bash "$work/$who.sh"; done
for who in "${commands[@]}"; do
  diff -r "$work/out/each-floor" "$work/out/$who" >/dev/null ||
    { echo "$who wrote other files than each-floor" >&2; exit 1; }
done
[ "$(find "$work/out/each-get" -type f | wc -l)" -eq "$files" ] ||
  { echo "d88get did not write the $files files" >&2; exit 1; }
rm -rf "$work/out/each-get/7"/* "$work/out/each-floor/7"/*
"$get" --disk 0 -C "$work/out/each-get/7" "$work/disks/7.d88" >"$work/get.out"
"$floor" "$work/disks/7.d88" "$work/disks/7.txt" "$work/out/each-floor/7" >"$work/floor.out"
cmp -s "$work/get.out" "$work/floor.out" || { echo "d88get and the floor said different lines" >&2; exit 1; }

# Paired rounds as common.sh's, with fewer runs: a run is 64 processes.
timed_rounds() {  # name script...
  local name=$1 r
  shift
  : >"$work/$name.rounds"
  for ((r = 1; r <= rounds; r++)); do
    hyperfine -N -w 1 -r 7 --style none --export-json "$work/json/$name-$r.json" --prepare "$fresh" \
      "${@/#/bash $work/}" >/dev/null 2>&1
    jq -r '[.results[].median] | @tsv' "$work/json/$name-$r.json" >>"$work/$name.rounds"
  done
}
timed_rounds each each-floor.sh each-get.sh each-safe.sh
timed_rounds all all-floor.sh all-get.sh all-whole.sh
for tool in ls info; do
  case $tool in ls) program=$ls ;; info) program=$info ;; esac
  echo "for ((n = 0; n < $disks; n++)); do \"$program\" \"$work/disks/\$n.d88\" >/dev/null; done" \
    >"$work/each-$tool.sh"
done
paired_rounds ls-each -N "bash $work/each-info.sh" "bash $work/each-ls.sh"
paired_rounds ls-all -N "$info $work/disks/all.d88" "$ls $work/disks/all.d88"

ratio() { awk "{ print $2 }" "$work/$1.rounds" | median; }
line() {  # label rounds expression tool-column base-column target
  printf '%-50s %7.3f %9.1f %9.1f  %s\n' "$1" "$(ratio "$2" "$3")" "$(median_ms "$2" "$4")" \
    "$(median_ms "$2" "$5")" "$6"
}
echo
echo "== 64 full N88-BASIC 2D disks: $files files, $bytes bytes; median of $rounds paired rounds =="
printf '%-50s %7s %9s %9s  %s\n' "" ratio "tool ms" "base ms" target
line "64 images: d88get --disk 0 / floor, a run each" each '$2 / $1' 2 1 "at most 1.5"
line "64 images: d88get / floor writing through a temp name" each '$2 / $3' 2 3 "(for scale)"
line "one image: d88get --disk N / floor, a run each" all '$2 / $1' 2 1 "(for scale)"
line "one image: d88get --disk N / floor reading it whole" all '$2 / $3' 2 3 "(for scale)"
line "64 images: d88ls / d88info, a run each" ls-each '$2 / $1' 2 1 "at most 1"
line "one image: d88ls / d88info, one run" ls-all '$2 / $1' 2 1 "at most 1"
awk -v a="$(median_ms each 2)" -v b="$(median_ms each 1)" -v c="$(median_ms all 2)" \
  -v d="$(median_ms all 1)" -v n=$disks \
  'BEGIN { printf "per disk (ms): d88get %.2f, floor %.2f on the 64 images; d88get %.2f, floor %.2f on the one\n", a / n, b / n, c / n, d / n }'

echo
echo "== system calls of one run on the image of disk 7 (strace -c -f) =="
for who in get floor; do
  dir=$work/out/each-$who/7
  rm -f "$dir"/*
  if [ "$who" = get ]; then
    command=("$get" --disk 0 -C "$dir" "$work/disks/7.d88")
  else
    command=("$floor" "$work/disks/7.d88" "$work/disks/7.txt" "$dir")
  fi
  strace -f -c -o "$work/$who.strace" "${command[@]}" >/dev/null
  awk -v who="$who" '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ { calls += $4; c[$NF] = $4 }
    END { printf "%-6s %5d calls: openat %d, read %d, write %d, rename %d, newfstatat %d\n",
          who, calls, c["openat"], c["read"], c["write"], c["rename"], c["newfstatat"] }' "$work/$who.strace"
done
