#!/usr/bin/env bash
# The spelling pass in the real editor with the shipped dictionary, worked with the keyboard alone:
# started from the Tools menu, a replacement typed for "Teh", the first suggestion taken for
# "adress", a word ignored for the pass with Alt+I, a quoted line passed over without a form, and
# the file saved.
#   spell_check.sh KIV   (TOVDICT.BIN is taken from KIV's directory)
KIV=$1
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
cp "$(dirname "$KIV")/TOVDICT.BIN" "$WORK/data/"
export KIVDATA="$WORK/data"
printf 'Teh quick brown fox.\n> Teh quoted adress\nSend the adress.\nZorp, zorp!\n' >"$WORK/spell.txt"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/kiv.out" 2>/dev/null
  echo "--- file:"; cat "$WORK/spell.txt"
  exit 1
}

"$KIV" "$WORK/spell.txt" >"$WORK/kiv.out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - spell\.txt$' 60) || fail "no main window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key alt+t s f

form=$(wait_for_window '^Suggested Spellings for "Teh"$' 30) || fail "no form for Teh"
# From the list to the entry field, which selects its text; the replacement is typed over it.
xdotool key shift+Tab ctrl+a
xdotool type --delay 50 the
xdotool key Return

form=$(wait_for_window '^Suggested Spellings for "adress"$' 30) || fail "no form for adress (a form for the quoted line?)"
xdotool key Down Return

# Alt+I ignores the word for the rest of the pass: its second occurrence raises no form.
form=$(wait_for_window '^Suggested Spellings for "Zorp"$' 30) || fail "no form for Zorp"
xdotool key alt+i

wait_until_gone '^Suggested Spellings' || fail "a form is still open"
win=$(wait_for_window '^Kivet Editor v0\.99C - spell\.txt$' 10) || fail "the main window is gone"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+s
for _ in $(seq 100); do
  grep -q '^The quick' "$WORK/spell.txt" && break
  sleep 0.1
done
exit_with_f3 "$win" "$kiv"
cmp -s "$WORK/spell.txt" <(printf 'The quick brown fox.\n> Teh quoted adress\nSend the address.\nZorp, zorp!\n') ||
  fail "the file does not hold the corrections"
echo "ok"
