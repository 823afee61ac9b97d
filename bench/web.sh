#!/usr/bin/env bash
# The page and the WebAssembly tools against the native d88cut: the time from
# opening d88cut.html to ready in headless Chromium; the time to open the
# sample, 64 x Disk A and the 1.5 MiB fan-out image (bench/make-worst-case
# merging 64000 0: 64 disks whose 164 tracks each start apart and all lead
# into one run of 64,000 records) in the page, with the longest task of the
# page's main thread meanwhile; and the cut of the sample and of 64 x Disk A
# by the native d88cut, by the WebAssembly d88cut under node, and by the same
# C++ in the page (bench/web_page.js), with the ratios to the native cut; the
# page's steps on 64 x Disk A (a patch of its disk 0's PROG2 applied once the
# image is open, a compare with the image that patch makes) and a ZIP of the
# sample opened beside the sample itself; and the page's size.
#
#   bench/web.sh              (ROUNDS=N for more or fewer runs of each)
#   BASELINE=PAGE bench/web.sh
#                             the same for another build of the page (PAGE is
#                             its d88cut.html, e.g. build/wasm/web/d88cut.html
#                             of a checkout of main), side by side in one run
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-15}
baseline=${BASELINE:-}
scripts/setup.sh --bench --web
source bench/common.sh
bench_build
cmake --workflow --preset wasm >/dev/null
web=$PWD/build/wasm
page=$web/web/d88cut.html
work=$build/web-bench
rm -rf "$work"
mkdir -p "$work/native" "$work/node"
cp "$build/sample/sample.d88" "$work/sample.d88"
"$build/bench/make-bench-image" 64 "$work/a64.d88"
"$build/bench/make-worst-case" merging 64000 0 "$work/fan-out.d88"

# Median seconds of COMMAND over the rounds, run in DIR.
median_time() {  # dir command...
  local dir=$1 json
  shift
  json=$(mktemp)
  (cd "$dir" && hyperfine -N --warmup 3 --runs "$rounds" --export-json "$json" "$*" >/dev/null 2>&1)
  jq '.results[0].median' "$json"
  rm -f "$json"
}

# The steps' files: a patch of disk 0's PROG2 of 64 x Disk A, the image it
# makes, and a ZIP of the sample.
mkdir -p "$work/edited"
(cd "$work/edited" && "$tool" ../a64.d88 >/dev/null 2>&1 || true)
printf 'a patch for the bench' | dd of="$work/edited/PROG2" bs=1 seek=700 conv=notrunc status=none
"$put" -C "$work/edited" --disk 0 "$work/a64.d88" "$work/a64-new.d88" >/dev/null
"$patch" make --disk 0 "$work/a64.d88" "$work/a64-new.d88" "$work/a64.d88patch" >/dev/null
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED).write(sys.argv[2], "sample.d88")' \
  "$work/sample.zip" "$work/sample.d88"
steps=$(jq -nc --arg i "$work/a64.d88" --arg p "$work/a64.d88patch" --arg o "$work/a64-new.d88" --arg z "$work/sample.zip" \
  --arg s "$work/sample.d88" '{image: $i, patch: $p, other: $o, zip: $z, plain: $s}')

pages=$page
[ -n "$baseline" ] && pages="$(realpath "$baseline"),$page"
node_tool="node --no-experimental-fetch $web/tool/d88cut.js"
page_json=$(STEPS=$steps NODE_PATH=$web/web/npm/node_modules node bench/web_page.js "$rounds" "$pages" \
  "$work/sample.d88" "$work/a64.d88" "$work/fan-out.d88")
this=".[\"$page\"]"

echo "page: $(stat -c %s "$page") bytes$([ -n "$baseline" ] && echo "; before: $(stat -c %s "$baseline") bytes")"
echo
echo "opening an image in the page (median of $rounds, ms): from giving it to the file input until"
echo "the report is drawn; the longest task of the page's main thread meanwhile (longest of all runs)"
printf '%-14s %16s %16s %18s %18s\n' image "open before" "open after" "longest before" "longest after"
for image in ready sample a64 fan-out; do
  if [ "$image" = ready ]; then
    after=$(jq "$this.ready" <<<"$page_json")
    before=$([ -n "$baseline" ] && jq ".[\"$(realpath "$baseline")\"].ready" <<<"$page_json" || echo -)
    printf '%-14s %16s %16s %18s %18s\n' "(to ready)" "$before" "$after" - -
    continue
  fi
  of=".images[\"$image.d88\"]"
  after=$(jq -r "$this$of | \"\(.open) \(.longestTask | floor)\"" <<<"$page_json")
  before="- -"
  [ -n "$baseline" ] && before=$(jq -r ".[\"$(realpath "$baseline")\"]$of | \"\(.open) \(.longestTask | floor)\"" <<<"$page_json")
  read -r open_before long_before <<<"$before"
  read -r open_after long_after <<<"$after"
  printf '%-14s %16s %16s %18s %18s\n' "$image" "$open_before" "$open_after" "$long_before" "$long_after"
done
echo "the first open of each, in a page just ready (its modules not yet warm):"
for image in sample a64 fan-out; do
  jq -r --arg i "$image.d88" 'to_entries | map("\(.value.images[$i].first) ms") | join(" / ")' <<<"$page_json" |
    sed "s|^|  $image: |; s|\$| ($([ -n "$baseline" ] && echo "before / after" || echo "after"))|"
done
if [ -n "$baseline" ]; then
  for image in a64 fan-out; do
    jq -r --arg b "$(realpath "$baseline")" --arg a "$page" --arg i "$image.d88" \
      '"\($i): open after / before \(.[$a].images[$i].open / .[$b].images[$i].open * 100 | round / 100)"' <<<"$page_json"
  done
fi

echo
echo "the cut alone (median ms):"
printf '%-12s %10s %10s %10s %12s %12s\n' image native node page node/native page/native
for image in sample a64; do
  native=$(median_time "$work/native" "$tool ../$image.d88")
  node=$(median_time "$work/node" "$node_tool ../$image.d88")
  in_page=$(jq "$this.images[\"$image.d88\"].cut / 1000" <<<"$page_json")
  awk -v i="$image" -v a="$native" -v b="$node" -v c="$in_page" 'BEGIN {
    printf "%-12s %8.1f ms %7.1f ms %7.1f ms %12.2f %12.2f\n", i, a * 1000, b * 1000, c * 1000, b / a, c / a }'
done
node_start=$(median_time "$work/node" "node --no-experimental-fetch -e 0")
awk -v s="$node_start" 'BEGIN { printf "(node itself starts in %.1f ms of the node column)\n", s * 1000 }'

echo
echo "the page's steps on 64 x Disk A (median ms, from giving the file until the page has said its words;"
echo "in brackets the tool's run in the worker as the page times it):"
jq -r --arg p "$page" '.[$p].steps | "  apply the patch of disk 0 PROG2, the image open: \(.apply) (\(.applyRun | floor))\n  compare with the image it makes: \(.compare) (\(.compareRun | floor)): \(.verdict)"' <<<"$page_json"
jq -r --arg p "$page" '.[$p].steps | "  the sample opened from a ZIP: \(.zip), the sample itself (in turns with it): \(.plain), ratio \(.zip / .plain * 100 | round / 100)"' <<<"$page_json"
