#!/usr/bin/env bash
# The real editor under X: two files from the command line, the caption of the active one, Ctrl+C
# closes a document, and F3 ends the program cleanly.
KIV=$1
source "$(dirname "$0")/xsession.sh"
printf 'first\r\n' >"$WORK/one.txt"
printf 'second\r\n' >"$WORK/two.txt"
mkdir "$WORK/data"
KIVDATA="$WORK/data" "$KIV" "$WORK/one.txt" /R "$WORK/two.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - two\.txt \(Read Only\)$' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
# Ctrl+C closes the top document (it does not copy): the other one comes to the top.
xdotool key ctrl+c
win=$(wait_for_window '^Kivet Editor v0\.99C - one\.txt$' 30)
exit_with_f3 "$win" "$kiv"
cmp -s "$WORK/one.txt" <(printf 'first\r\n') || { echo "one.txt changed"; exit 1; }
grep -q 'DOC1' "$WORK/data/KIV.INI" || { echo "recent files not stored"; exit 1; }
echo "ok"
