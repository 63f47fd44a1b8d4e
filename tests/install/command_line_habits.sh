#!/usr/bin/env bash
# What a user types first at each program, with no display at all: --help and --version answer at
# once on standard output; a wrong option or argument is one line that names it, a hint to --help,
# and exit status 2, with nothing on standard output.
set -euo pipefail
BIN=$1
VERSION=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a program as a user in a terminal without a display would; a hang counts as a failure.
run() {
  local program=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
    timeout 20 "$BIN/$program" "$@" </dev/null >"$T/out" 2>"$T/err" || status=$?
  [ "$status" -ne 124 ] || fail "$program $* did not answer within 20 s"
}

for program in kiv kivcom kivfmt kivdict kivthes; do
  run "$program" --help
  [ "$status" -eq 0 ] || fail "$program --help exits $status"
  [ "$(head -1 "$T/out" | cut -d' ' -f1-2)" = "usage: $program" ] || fail "$program --help gave: $(head -1 "$T/out")"
  [ ! -s "$T/err" ] || fail "$program --help wrote to standard error: $(cat "$T/err")"
  run "$program" --version
  [ "$status" -eq 0 ] || fail "$program --version exits $status"
  [ "$(cat "$T/out")" = "$program (Kivet Editor) $VERSION" ] || fail "$program --version gave: $(cat "$T/out")"
done

# kiv takes the two before its switches, wherever they stand ("--" alone would start it hidden).
for args in "/R --version" "-- --version" "--version --help" "/Cxy missing.txt --version"; do
  read -ra words <<<"$args"
  run kiv "${words[@]}"
  [ "$status" -eq 0 ] && [ "$(cat "$T/out")" = "kiv (Kivet Editor) $VERSION" ] ||
    fail "kiv $args: status $status, $(cat "$T/out" "$T/err")"
done
run kiv /R --help
[ "$status" -eq 0 ] && grep -q '^  /R ' "$T/out" || fail "kiv /R --help: status $status"

# program | arguments | what the error line must name
bad_usage_cases=(
  "kivcom||no FILE"
  "kivcom|-x msg.txt|-x"
  "kivcom|-w|-w"
  "kivcom|-w soon msg.txt|soon"
  "kivcom|a.txt b.txt|b.txt"
  "kivcom|--send|--send"
  "kivcom|-r --send x|--send"
  "kivfmt||no command"
  "kivfmt|frob|frob"
  "kivfmt|rewrap -w|-w"
  "kivfmt|rewrap -w 7x|7x"
  "kivfmt|join -w 5|-w"
  "kivfmt|upper extra|extra"
  "kivdict||no command"
  "kivdict|frobnicate|frobnicate"
  "kivdict|list -x|-x"
  "kivdict|list -d|-d"
  "kivdict|list extra|extra"
  "kivdict|suggest|WORD"
  "kivdict|add one two|two"
  "kivdict|build --words a b|--words"
  "kivthes||no command"
  "kivthes|frobnicate x|frobnicate"
  "kivthes|lookup|WORD"
  "kivthes|lookup -x glad|-x"
  "kivthes|more -d|-d"
  "kivthes|dump a b|b"
)
for c in "${bad_usage_cases[@]}"; do
  IFS='|' read -r program args named <<<"$c"
  read -ra words <<<"$args"
  run "$program" "${words[@]}"
  [ "$status" -eq 2 ] || fail "$program $args exits $status, not 2"
  [ ! -s "$T/out" ] || fail "$program $args wrote to standard output: $(cat "$T/out")"
  [ "$(wc -l <"$T/err")" -eq 2 ] || fail "$program $args: not one line and a hint: $(cat "$T/err")"
  line=$(head -1 "$T/err")
  [[ $line == "$program: "* && $line == *"$named"* ]] || fail "$program $args: the error does not name $named: $line"
  [ "$(tail -1 "$T/err")" = "Try '$program --help' for more information." ] ||
    fail "$program $args: no hint to --help: $(tail -1 "$T/err")"
done

[ "$failures" -eq 0 ] || exit 1
echo ok
