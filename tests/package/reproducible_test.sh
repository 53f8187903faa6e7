#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two binary packages of one commit, built from two folders: every unpacked
# file, the stripped programs and modules first, must be the same.
#   reproducible_test.sh DEB_A DEB_B
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg -x "$1" "$work/a"
dpkg -x "$2" "$work/b"
elf=0 failures=0
while IFS= read -r -d '' file; do
  relative=${file#"$work/a/"}
  if ! cmp -s "$file" "$work/b/$relative"; then
    echo "FAIL: /$relative differs between the two builds"
    failures=$((failures + 1))
  fi
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] && elf=$((elf + 1))
done < <(find "$work/a" -type f -print0)
extra=$(diff <(cd "$work/a" && find . | sort) <(cd "$work/b" && find . | sort))
[ -z "$extra" ] || { echo "FAIL: the two packages hold other files: $extra"; failures=$((failures + 1)); }
[ "$elf" -gt 0 ] || { echo "FAIL: no program in $1"; failures=$((failures + 1)); }
echo "$elf ELF files and the rest compared"
[ "$failures" -eq 0 ] && echo PASS && exit 0
exit 1
