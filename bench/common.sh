# Shared by the benchmark scripts, sourced from the repository's root: the
# bench build and the count of system calls on an image.

# Builds the bench preset, after installing what it needs, unless the calling
# script has just done so (D88_BENCH_BUILT=1); sets build, tool, info, put
# and diff.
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
