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

# Opens FILE, presses KEYS at once and waits for the program to end cleanly.
open_press_and_wait() {
    open_in_kiv "$1"
    shift
    xdotool key "$@"
    expect_exit "$KIV_PID" 120
}

open_press_and_wait big.txt ctrl+s F3
cmp "$WORK/big.txt" "$WORK/copy.txt" || { echo "the save did not give the file back byte for byte"; exit 1; }
open_press_and_wait copy.txt F3
cmp "$WORK/big.txt" "$WORK/copy.txt" || { echo "Exit while loading changed the file"; exit 1; }
echo "ok"
