#!/usr/bin/env bash
# The real editor under an address-space limit (ulimit -v 1.2 GB): a 300 MB file on the command
# line beside a small one is refused as too large, and the editor keeps running with the small one.
KIV=$1
# AddressSanitizer reserves terabytes of address space for its shadow memory at start, which any
# ulimit -v forbids: such a build cannot run under the limit at all.
if grep -q -a __asan_init "$KIV" 2>/dev/null || ldd "$KIV" 2>/dev/null | grep -q libasan; then
  echo "skipped: $KIV is built with AddressSanitizer, which cannot run under ulimit -v"
  exit 77
fi
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
printf 'small letter\n' >"$WORK/small.txt"
# Made here and removed with the scratch folder: never a file of the source tree.
python3 - "$WORK/big.txt" <<'PY'
import sys
line = b"a line of a very long file that will not fit under the limit\n"
with open(sys.argv[1], "wb") as f:
    for _ in range(300 * 1024 * 1024 // len(line)):
        f.write(line)
PY
(
  ulimit -v $((1200 * 1024))
  exec env KIVDATA="$WORK/data" "$KIV" "$WORK/small.txt" "$WORK/big.txt"
) >"$WORK/out" 2>&1 &
kiv=$!
box=$(wait_for_window '^Error$' 60) || { cat "$WORK/out"; exit 1; }
# The box names the file and says why.
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait_until_gone '^Error$' || { echo "Return left the Error box open"; exit 1; }
win=$(wait_for_window '^Kivet Editor v0\.99C - small\.txt$' 30) || { cat "$WORK/out"; exit 1; }
kill -0 "$kiv" || { echo "the editor ended"; cat "$WORK/out"; exit 1; }
exit_with_f3 "$win" "$kiv"
rm -f "$WORK/big.txt"
echo "ok"
