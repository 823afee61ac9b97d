#!/usr/bin/env bash
# Time-bounded fuzz run of every target at once, from the builder-made
# seeds.
# Fails on any crash, broken check, sanitizer report, leak or timeout, and
# keeps the input that caused it under BUILD/fuzz-smoke/.
#   fuzz/smoke.sh [BUILD_DIR (build/fuzz)] [SECONDS per target (75)]
set -euo pipefail

build=$(cd "${1:-build/fuzz}" && pwd)
seconds=${2:-75}
work="$build/fuzz-smoke"
rm -rf "$work"
mkdir -p "$work/seeds"
"$build/fuzz/make-seed-corpus" "$work/seeds"

pids=()
targets=(reader tool put patch conv table n88)
for target in "${targets[@]}"; do
  mkdir -p "$work/$target-corpus"
  # New inputs go to the first directory, so the seeds stay as generated.
  "$build/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -detect_leaks=1 \
    -print_final_stats=1 -artifact_prefix="$work/$target-" \
    "$work/$target-corpus" "$work/seeds" >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== fuzz_$target: exit status $status"
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|peak_rss_mb)' "$work/$target.log" || true
  if [ $status -ne 0 ] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:|fuzz check failed' \
       "$work/$target.log"; then
    failed=1
    echo "fuzz_$target failed; the log ends:" >&2
    tail -n 60 "$work/$target.log" >&2
    ls "$work"/"$target"-{crash,leak,timeout,oom}-* 2>/dev/null >&2 || true
  fi
done
exit $failed
