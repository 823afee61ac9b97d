#!/bin/sh
# Runs a Windows program under wine, for the tests and the build's own steps:
#   wine-run.sh LOG WINE PROGRAM [ARGUMENT...]
# About one start of wine in 20,000 fails before the program's first line
# (its loader cannot map the shared user data where it must, c0000018): the
# run ends with status 1 and, with the debug chatter off, not one byte on
# either stream. Every program run here writes something before it can fail
# (GoogleTest names its run first), so such an end is wine's, and the run is
# made again, up to three times in all; each retry is noted in LOG, so that
# none passes unseen. So is a run that lost its wineserver (one that was
# shutting down as the run started): nothing on standard output and only
# wine's own "wine client error" lines on standard error.
log=$1
shift
out=$(mktemp) || exit 1
err=$(mktemp) || { rm -f "$out"; exit 1; }
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
  WINEDEBUG=-all "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -ge 3 ]; then
    break
  fi
  if [ -s "$err" ] && grep -qv '^wine client error:' "$err"; then
    break
  fi
  echo "$(date -u +%FT%TZ) status $status, no output$( [ -s "$err" ] && printf ', wine: %s' "$(head -n 1 "$err")"), run $attempt of 3: $*" >>"$log"
  attempt=$((attempt + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
