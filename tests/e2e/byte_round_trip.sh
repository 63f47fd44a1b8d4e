#!/usr/bin/env bash
# The real editor under X: files whose bytes the edit control could change (lone CRs, a byte-order
# mark, U+2029, noncharacters, a name that is not UTF-8) are saved with Ctrl+S and come back byte
# for byte; Qt's own options do not eat the editor's switches; a FIFO argument is refused and the
# editor stays responsive.
KIV=$1
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
export KIVDATA="$WORK/data"

# save_unchanged FILE TITLE-REGEX [SWITCH]: opens the file, saves it with Ctrl+S and ends the editor.
save_unchanged() {
  "$KIV" ${3:-} "$1" >"$WORK/out" 2>&1 &
  local kiv=$!
  local win
  win=$(wait_for_window "^Kivet Editor v0\\.99C - $2\$" 60) || { cat "$WORK/out"; exit 1; }
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key ctrl+s
  sleep 0.5
  exit_with_f3 "$win" "$kiv"
}

cases=(
  'a\r\r\nb\r\n'
  'a\rb\r\nc\r\n'
  'a\rb\nc\n'
  'abc\r'
  '\xef\xbb\xbfhi\r\n'
  'a\xe2\x80\xa9b\n'
  'a\xef\xb7\x90b\xef\xb7\x91c\n'
  'caf\xe9\r\xff\r\n'
)
n=0
for bytes in "${cases[@]}"; do
  n=$((n + 1))
  printf "$bytes" >"$WORK/rt$n.txt"
  # -style is a switch of ours (ignored), not Qt's: the file after it opens.
  save_unchanged "$WORK/rt$n.txt" "rt$n\\.txt" -style
  cmp -s "$WORK/rt$n.txt" <(printf "$bytes") || { echo "case $n ($bytes) came back as:"; od -c "$WORK/rt$n.txt"; exit 1; }
done

# A name that is not UTF-8.
name=$(printf "$WORK/caf\xe9.txt")
printf 'caf\xe9\r\n' >"$name"
save_unchanged "$name" 'caf.*\.txt'
cmp -s "$name" <(printf 'caf\xe9\r\n') || { echo "the file with a Latin-1 name changed"; exit 1; }
[ "$(ls -A "$WORK" | grep -c '^caf')" -eq 1 ] || { echo "a second file was made:"; ls -A "$WORK"; exit 1; }

# A FIFO on the command line: a message naming it, then -platform (our /P) and the next file.
mkfifo "$WORK/fifo"
printf 'after\n' >"$WORK/after.txt"
"$KIV" "$WORK/fifo" -platform "$WORK/after.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Error$' 30) || { cat "$WORK/out"; exit 1; }
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key Return
win=$(wait_for_window '^Kivet Editor v0\.99C - after\.txt$' 30) || { cat "$WORK/out"; exit 1; }
# -platform was the pipe switch: the editor serves the pipe (and so stays when F3 is pressed).
[ -S "$XDG_RUNTIME_DIR/KIVcom.pip" ] || { echo "-platform did not start the pipe"; exit 1; }
kill "$kiv"
echo "ok"
