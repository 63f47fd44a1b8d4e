#!/usr/bin/env bash
# The real editor under X with a big file: Ctrl+S at once saves the whole text, not the part shown
# so far, and F3 while the rest is still coming in ends the program at once without a question.
KIV=$1
source "$(dirname "$0")/xsession.sh"
python3 - "$WORK/big.txt" <<'PY'
import sys
line = b"line %d of a long letter that came in with the morning mail\r\n"
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(line % i for i in range(150000)) + "gr\u00fc\u00df \u240d\r\n".encode())
PY
cp "$WORK/big.txt" "$WORK/copy.txt"
mkdir "$WORK/data"

KIVDATA="$WORK/data" "$KIV" "$WORK/big.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - big\.txt$' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+s
xdotool key F3
set +e
wait_for_exit "$kiv" 120
status=$?
set -e
[ "$status" -eq 0 ] || { echo "kiv ended with $status after Ctrl+S and F3"; cat "$WORK/out"; exit 1; }
cmp "$WORK/big.txt" "$WORK/copy.txt" || { echo "the save did not give the file back byte for byte"; exit 1; }

KIVDATA="$WORK/data" "$KIV" "$WORK/copy.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - copy\.txt$' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key F3
set +e
wait_for_exit "$kiv" 60
status=$?
set -e
[ "$status" -eq 0 ] || { echo "kiv ended with $status after F3 while loading"; cat "$WORK/out"; exit 1; }
cmp "$WORK/big.txt" "$WORK/copy.txt" || { echo "Exit while loading changed the file"; exit 1; }
echo "ok"
