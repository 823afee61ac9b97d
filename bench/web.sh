#!/usr/bin/env bash
# The page and the WebAssembly tools against the native d88cut: the time from
# opening d88cut.html to ready in headless Chromium, and the cut of the
# sample and of 64 x Disk A by the native d88cut, by the WebAssembly d88cut
# under node, and by the same C++ in the page (bench/web_page.js), with the
# ratios to the native cut; and the page's size.
#
#   bench/web.sh            (ROUNDS=N for more or fewer runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-15}
scripts/setup.sh --bench --web
source bench/common.sh
bench_build
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
web=$PWD/build/web
page=$web/web/d88cut.html
work=$build/web-bench
rm -rf "$work"
mkdir -p "$work/native" "$work/node"
cp "$build/sample/sample.d88" "$work/sample.d88"
"$build/bench/make-bench-image" 64 "$work/a64.d88"

# Median seconds of COMMAND over the rounds, run in DIR.
median_time() {  # dir command...
  local dir=$1 json
  shift
  json=$(mktemp)
  (cd "$dir" && hyperfine -N --warmup 3 --runs "$rounds" --export-json "$json" "$*" >/dev/null 2>&1)
  jq '.results[0].median' "$json"
  rm -f "$json"
}

node_tool="node --no-experimental-fetch $web/wasm/tool/d88cut.js"
page_json=$(NODE_PATH=$web/web/npm/node_modules node bench/web_page.js "$page" "$rounds" \
  "$work/sample.d88" "$work/a64.d88")

echo "page: $(stat -c %s "$page") bytes; open to ready in headless Chromium: $(jq .ready <<<"$page_json") ms (median of $rounds)"
echo
printf '%-12s %10s %10s %10s %12s %12s\n' image native node page node/native page/native
for image in sample a64; do
  native=$(median_time "$work/native" "$tool ../$image.d88")
  node=$(median_time "$work/node" "$node_tool ../$image.d88")
  in_page=$(jq ".images[\"$image.d88\"].cut / 1000" <<<"$page_json")
  awk -v i="$image" -v a="$native" -v b="$node" -v c="$in_page" 'BEGIN {
    printf "%-12s %8.1f ms %7.1f ms %7.1f ms %12.2f %12.2f\n", i, a * 1000, b * 1000, c * 1000, b / a, c / a }'
done
node_start=$(median_time "$work/node" "node --no-experimental-fetch -e 0")
awk -v s="$node_start" 'BEGIN { printf "(node itself starts in %.1f ms of the node column)\n", s * 1000 }'
echo
echo "opening an image in the page (ms: d88info --json, d88map, d88cut, all with the report drawn;"
echo "the longest the page went without answering meanwhile):"
for image in sample a64; do
  jq -r --arg i "$image.d88" '.images[$i].open |
    "  \($i): \(.info | floor) + \(.map | floor) + \(.cut | floor); total \(.total | floor); longest gap \(.longestGap | floor)"' <<<"$page_json"
done
