#!/usr/bin/env bash
# The real editor under X with the shipped thesaurus: the cursor in "happy", Alt+F1, a synonym
# chosen with the arrow keys and Replace; saved, the file holds that synonym in happy's place.
#   thesaurus_replace.sh KIV KIVTHES
KIV=$1
KIVTHES=$2
source "$(dirname "$0")/xsession.sh"
fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out" 2>/dev/null
  exit 1
}
mkdir "$WORK/data"
export KIVDATA="$WORK/data" # settings only: the thesaurus is the one beside the program
record=$("$KIVTHES" lookup -d "$(dirname "$KIV")" happy) || fail "the shipped thesaurus has no record for happy"
printf 'I feel happy today\n' >"$WORK/note.txt"
"$KIV" "$WORK/note.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - note\.txt$' 60) || fail "no editor window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+Home Right Right Right Right Right Right Right Right Right
xdotool key alt+F1
form=$(wait_for_window '^Suggested Synonyms for "HAPPY"$' 30) || fail "no synonym form"
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
xdotool key Down Down alt+r
wait_until_gone '^Suggested Synonyms' || fail "the form stayed open"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+s
sleep 1
exit_with_f3 "$win" "$kiv"
text=$(cat "$WORK/note.txt")
[[ "$text" =~ ^I\ feel\ (.+)\ today$ ]] || fail "the file holds '$text'"
chosen=${BASH_REMATCH[1]}
[ "$chosen" != happy ] || fail "happy was not replaced"
# The second synonym of the record (the third row, headword first), in lower case.
expected=$(echo "$record" | cut -d, -f3 | tr 'A-Z' 'a-z')
[ "$chosen" = "$expected" ] || fail "'$chosen' is not the row chosen ('$expected' of $record)"
cmp -s "$WORK/note.txt" <(printf 'I feel %s today\n' "$chosen") || fail "line end or bytes changed"
echo "ok: happy -> $chosen"
