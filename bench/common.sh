# Shared by the benchmark scripts, sourced from the repository's root: the
# bench build, the count of system calls on an image, and paired rounds of
# commands with their medians.

# Builds the bench preset, after installing what it needs, unless the calling
# script has just done so (D88_BENCH_BUILT=1); sets build, tool, info, put,
# diff, patch and conv.
bench_build() {
  if [ "${D88_BENCH_BUILT:-}" != 1 ]; then
    scripts/setup.sh --bench
    cmake --preset bench >/dev/null
    cmake --build --preset bench >/dev/null
  fi
  build=$PWD/build/bench
  tool=$build/tool/d88cut
  info=$build/info/d88info
  put=$build/put/d88put
  diff=$build/diff/d88diff
  patch=$build/patch/d88patch
  conv=$build/conv/d88conv
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Paired rounds of commands timed side by side with hyperfine (warm-up 3,
# 20 runs each), so that drift of the machine hits them alike: each round
# appends the commands' medians, tab-separated, to $work/NAME.rounds (the
# caller sets work and rounds and makes $work/json). The second argument is
# -N to run them without a shell, empty to run them through one.
paired_rounds() {  # name hyperfine_shell command...
  local name=$1 shell=$2 r json
  shift 2
  : >"$work/$name.rounds"
  for ((r = 1; r <= rounds; r++)); do
    json=$work/json/$name-$r.json
    # shellcheck disable=SC2086  # an empty shell option is no argument
    hyperfine $shell -w 3 -r 20 --style none --export-json "$json" "$@" >/dev/null 2>&1
    jq -r '[.results[].median] | @tsv' "$json" >>"$work/$name.rounds"
  done
}

# The median over NAME's rounds of column COLUMN, in milliseconds.
median_ms() {  # name column
  awk -v c="$2" '{ print $c * 1000 }' "$work/$1.rounds" | median
}



# The read and lseek calls PROGRAM makes on IMAGE when run on it, as "reads
# seeks": strace -c -f counts system calls exactly, -P keeps those on the
# image.
count_calls() {  # program image
  local log
  log=$(mktemp)
  strace -f -c -P "$2" -o "$log" "$1" "$2" >/dev/null 2>&1
  awk '$NF == "read" { r = $4 } $NF == "lseek" { s = $4 } END { print r + 0, s + 0 }' "$log"
  rm -f "$log"
}

# The reader's worst cases (bench/make-worst-case) written into DIR, named as
# worst_images lists them: a Disk A visited 32 times behind 64,000 fillers,
# the same with 4,000 fillers of 4 KiB, 64 entries whose walks pass 16 MiB,
# their 4 MiB variants, 32 headers over one run of 64,000 fillers, and 64
# headers whose 164 tracks start apart while their walks merge (64,000
# fillers; 60,000 of 4,080 bytes; that padded past the reader's limit).
worst_images=(zigzag-64000 zigzag-4k-16mib long-walk-16mib zigzag-4k-4mib long-walk-4mib
              many-headers merging-64000 merging-235mib merging-256mib+1)
make_worst_cases() {  # dir
  local make=$build/bench/make-worst-case
  "$make" zigzag 64000 0 "$1/zigzag-64000.d88"
  "$make" zigzag 4000 4096 "$1/zigzag-4k-16mib.d88"
  "$make" long-walk $((16 << 20)) "$1/long-walk-16mib.d88"
  "$make" zigzag 1000 4096 "$1/zigzag-4k-4mib.d88"
  "$make" long-walk $((4 << 20)) "$1/long-walk-4mib.d88"
  "$make" many-headers 32 64000 "$1/many-headers.d88"
  "$make" merging 64000 0 "$1/merging-64000.d88"
  "$make" merging 60000 4080 "$1/merging-235mib.d88"
  "$make" merging 60000 4080 $(((256 << 20) + 1)) "$1/merging-256mib+1.d88"
}

# For each worst case in DIR, IMAGE-ids.d88: the same records and walks, every
# record's ID changed.
make_other_ids() {  # dir
  local image
  for image in "${worst_images[@]}"; do
    "$build/bench/make-worst-case" other-ids "$1/$image.d88" "$1/$image-ids.d88"
  done
}
