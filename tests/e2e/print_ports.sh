#!/usr/bin/env bash
# Printing in the real editor: Ctrl+P and Enter send a 70-line document to LPT1, set in the
# settings file to a file; then LPT2, set to "|cat > FILE", receives a print with a top margin, a
# left margin and line numbers chosen in the form with its mnemonic keys.
KIV=$1
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
cat >"$WORK/data/KIV.INI" <<INI
[LPT1]
.=$WORK/lpt1.prn

[LPT2]
.="|cat > '$WORK/lpt2.prn'"
INI
for n in $(seq 70); do printf 'line %d\r\n' "$n"; done >"$WORK/seventy.txt"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out"
  echo "--- KIV.INI:"; cat "$WORK/data/KIV.INI"
  exit 1
}
# wait_for_file PATH BYTES: until the file has that many bytes.
wait_for_file() {
  for _ in $(seq 100); do
    [ -f "$1" ] && [ "$(stat -c %s "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

KIVDATA="$WORK/data" "$KIV" "$WORK/seventy.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - seventy\.txt$' 60) || fail "no editor window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true

# The initial options: 66 lines, a form feed, 4 lines.
for n in $(seq 66); do printf 'line %d\r\n' "$n"; done >"$WORK/expected1"
printf '\f\r\n' >>"$WORK/expected1"
for n in $(seq 67 70); do printf 'line %d\r\n' "$n"; done >>"$WORK/expected1"
xdotool key ctrl+p
form=$(wait_for_window '^Print File Options$' 30) || fail "no print form"
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
xdotool key Return
wait_for_file "$WORK/lpt1.prn" "$(stat -c %s "$WORK/expected1")" || fail "nothing arrived at LPT1"
cmp "$WORK/lpt1.prn" "$WORK/expected1" || fail "LPT1 received other bytes"

# Top 3, left margin 2, numbered, on LPT2: three empty lines open each page of 63 lines.
{
  printf '\r\n\r\n\r\n'
  for n in $(seq 70); do
    [ "$n" -eq 64 ] && printf '\f\r\n\r\n\r\n\r\n'
    printf '  %5d line %d\r\n' "$n" "$n"
  done
} >"$WORK/expected2"
win=$(wait_for_window '^Kivet Editor v0\.99C - seventy\.txt$' 30) || fail "the editor window went away"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+p
form=$(wait_for_window '^Print File Options$' 30) || fail "no print form the second time"
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
# A mnemonic clicks its button a moment later, as a person's pace allows.
xdotool key --delay 300 alt+2 alt+t ctrl+a 3 alt+e ctrl+a 2 alt+n
sleep 0.5
xdotool key Return
wait_for_file "$WORK/lpt2.prn" "$(stat -c %s "$WORK/expected2")" || fail "nothing arrived at LPT2"
cmp "$WORK/lpt2.prn" "$WORK/expected2" || fail "LPT2 received other bytes"

win=$(wait_for_window '^Kivet Editor v0\.99C - seventy\.txt$' 30) || fail "the editor window went away"
exit_with_f3 "$win" "$kiv"
grep -q 'POPTIONS' "$WORK/data/KIV.INI" || fail "the print options were not stored"
cmp -s "$WORK/seventy.txt" <(for n in $(seq 70); do printf 'line %d\r\n' "$n"; done) || fail "the document changed"
echo "ok"
