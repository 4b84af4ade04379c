#!/bin/sh
# Lists the tests of the last ctest run in BUILD_DIR that skipped, each with the reason it gave
# (GoogleTest's GTEST_SKIP() message, or a script's "skipped: ..." line), then a count per reason.
# Usage: skip-reasons.sh BUILD_DIR
set -eu
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "no test log in $1" >&2; exit 1; }
awk '
  /^[0-9]+\/[0-9]+ Testing: / { name = $3; reason = ""; taking = 0; next }
  /: Skipped$/ { taking = 1; next }
  taking && /^\[  SKIPPED \]/ { taking = 0; print name " -- " reason; next }
  taking { reason = reason (reason == "" ? "" : " ") $0; next }
  /^skipped: / { sub(/^skipped: /, ""); print name " -- " $0 }
' "$log" | sort >"$log.skips"
sed 's/^/skipped: /' "$log.skips"
echo "skipped, by reason (a scratch folder's name shown as ...):"
sed -E 's/^[^ ]* -- //; s#[^ ]*[0-9]{6,}[^ ]*#...#g' "$log.skips" | sort | uniq -c | sort -rn
rm -f "$log.skips"
