#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy of the built command and window program, away from the build tree,
# loads no module of the build tree (the programs compile in no module
# folder): it answers --version through the window program instead.
#   copied_program_test.sh COMMAND
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$1-gui" "$work/"
name=$(basename "$1")
version=$(env -u TALLYCLOCK_MODULE_DIR LD_DEBUG=files "$work/$name" --version 2>"$work/loaded")
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: the copy exits $code"; exit 1; }
case $version in Tallyclock*) ;; *) echo "FAIL: the copy answers '$version'"; exit 1 ;; esac
if grep 'tallyclock-[a-z]*\.so' "$work/loaded"; then
  echo "FAIL: the copy opened a module of the build tree"
  exit 1
fi
echo PASS
