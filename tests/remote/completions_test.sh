#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The generated completions: bash registers its function and completes a
# partial option, the row words and, after --select ROW, the setting names
# of the profile on the command line (names with a space or in Japanese);
# zsh and fish read their scripts without an error where they are installed.
#   completions_test.sh COMMAND COMPLETIONS_FOLDER
set -u
command=$1 folder=$2
name=$(basename "$command")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '[Default]\nName0=お茶\nName1=Tea time\nName2=Tea\n' >"$work/profile.ini"

# Completes WORDS... (the last one the word being typed) and prints the
# candidates, one a line.
complete_words() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _'"${name//-/_}"'
    (( ${#COMPREPLY[@]} )) && printf "%s\n" "${COMPREPLY[@]}"' sh "$folder/bash/$name" "$@"
}
expect() {
  local wanted=$1 got
  shift
  got=$(complete_words "$@" | sort | tr '\n' ' ')
  [ "$got" = "$wanted" ] || fail "completing '$*' gave '$got', not '$wanted'"
}

registered=$(bash --norc --noprofile -c 'source "$1"; complete -p "$2"' sh "$folder/bash/$name" "$name")
[ "$registered" = "complete -F _${name//-/_} $name" ] || fail "complete -p gave '$registered'"

expect "--start --status --stop --stop-sound " "$command" --st
expect "--show " "$command" --start 1 --sh
expect "1 2 3 all " "$command" --pause ""
expect "1 2 3 all " "$command" --select ""
expect "Tea Tea\\ time " "$command" --profile "$work/profile.ini" --select 2 T
expect "お茶 " "$command" --profile "$work/profile.ini" --select all お
expect "" "$command" --profile "$work/missing.ini" --select 1 ""
expect "$work/profile.ini " "$command" --profile "$work/pro"

if command -v zsh >/dev/null; then
  zsh -n "$folder/zsh/_$name" || fail "zsh does not read _$name"
  head -1 "$folder/zsh/_$name" | grep -qx "#compdef $name" || fail "_$name lacks its #compdef line"
else
  echo "zsh is not installed: its script is not read"
fi
if command -v fish >/dev/null; then
  fish --no-execute "$folder/fish/$name.fish" || fail "fish does not read $name.fish"
  # The options as fish offers them, with the profile's names after --select.
  offered=$(HOME=$work XDG_CONFIG_HOME=$work fish --no-config -c "source '$folder/fish/$name.fish'; complete -C '$name --sta'")
  [[ "$offered" == *--start* && "$offered" == *--status* ]] || fail "fish offered '$offered' for --sta"
else
  echo "fish is not installed: its script is not read"
fi

[ "$failures" -eq 0 ] && echo PASS && exit 0
exit 1
