#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the English translation lags behind the code: a text of the
# program that has no English yet (unfinished), or an entry whose text is no
# longer in the code (obsolete). Runs lupdate on a copy; the checked-in file
# stays as it is.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
ts=$top/resources/translations/tallyclock_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$ts" "$work/tallyclock_en.ts"
# The same options as the build's update target, but obsolete entries are kept
# so that they can be seen.
"$lupdate" -silent -locations none -source-language ja -target-language en \
  -tr-function-alias translate+=uiText -extensions cpp,h "$top/src" -ts "$work/tallyclock_en.ts"

unfinished=$(grep -c 'type="unfinished"' "$work/tallyclock_en.ts" || true)
obsolete=$(grep -c -E 'type="(obsolete|vanished)"' "$work/tallyclock_en.ts" || true)
if [ "$unfinished" -ne 0 ] || [ "$obsolete" -ne 0 ]; then
  echo "tallyclock_en.ts: $unfinished unfinished, $obsolete obsolete entries" >&2
  grep -B3 -E 'type="(unfinished|obsolete|vanished)"' "$work/tallyclock_en.ts" | grep '<source>' >&2 || true
  echo "Run: cmake --build <build> --target tallyclock_translations_lupdate, then translate." >&2
  exit 1
fi
if ! cmp -s "$ts" "$work/tallyclock_en.ts"; then
  echo "tallyclock_en.ts is not what lupdate makes of the sources:" >&2
  diff -u "$ts" "$work/tallyclock_en.ts" >&2 || true
  exit 1
fi
echo "tallyclock_en.ts: every text translated"
