#!/usr/bin/env bash
# The mail view in the real editor: white text on blue (/C02), a body line, a "> " line, a "> > "
# line and a line with two misspelled words. On the screen the quoted lines are drawn in colours
# that differ from the body's and from each other, and red marks lie under the misspelled line
# and under no other. With KIV_SHOTS naming a directory the screen is kept there as mail_view.png.
#   mail_view.sh KIV SCREEN_GRAB   (TOVDICT.BIN is taken from KIV's directory)
KIV=$1
GRAB=$2
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
cp "$(dirname "$KIV")/TOVDICT.BIN" "$WORK/data/"
# Empty lines between the lines keep each line's pixels, underline included, apart on the screen.
printf 'The quick brown fox jumps over the lazy dog.\n\n> quoted text from the first reply\n\n> > quoted text from an earlier message\n\nThsi line has sevral words.\n' >"$WORK/mail.txt"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out" 2>/dev/null
  exit 1
}

KIVDATA="$WORK/data" "$KIV" /C02 "$WORK/mail.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - mail\.txt$' 60) || fail "no editor window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true

# look: the screen as it is now, held against what it must show; says what is wrong, if anything.
look() {
"$GRAB" "$WORK/screen.ppm" || { echo "no screen grab"; return 1; }
[ -n "${KIV_SHOTS:-}" ] && cp "$WORK/screen.ppm" "$KIV_SHOTS/mail_view.ppm"

# The document is the area of pure blue; its text lines are the groups of rows holding other
# pixels. Glyphs and underlines are drawn smoothed, so most of their pixels are blends with the
# blue; every colour drawn here has a full red or green channel, which gives each pixel's share of
# its colour and so the colour itself. For each line: the colour most of its pixels come from, and
# how many pixels come from a red (red well above both green and blue).
python3 - "$WORK/screen.ppm" >"$WORK/lines" <<'PY' || { echo "the screen could not be read"; return 1; }
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
assert parts[0] == b'P6', parts[0]
w, h = int(parts[1]), int(parts[2])
pix = parts[4]
def at(x, y):
    i = 3 * (y * w + x)
    return pix[i], pix[i + 1], pix[i + 2]
blue = (0, 0, 255)
xs = [x for x in range(0, w, 4) if sum(at(x, y) == blue for y in range(0, h, 8)) > 20]
ys = [y for y in range(0, h, 4) if sum(at(x, y) == blue for x in range(0, w, 8)) > 20]
x0, x1, y0, y1 = min(xs) + 4, max(xs) - 4, min(ys) + 4, max(ys) - 4
rows = [y for y in range(y0, y1) if any(at(x, y) != blue for x in range(x0, x1))]
groups = []
for y in rows:
    if groups and y - groups[-1][-1] <= 4:
        groups[-1].append(y)
    else:
        groups.append([y])
def unblended(p):
    share = max(p[0], p[1]) / 255
    if share < 0.35:
        return None
    b = (p[2] - (1 - share) * 255) / share
    return tuple(min(255, max(0, int(round(c / 0x33)) * 0x33)) for c in (p[0] / share, p[1] / share, b))
for g in groups:
    counts, red = {}, 0
    for y in g:
        for x in range(x0, x1):
            c = unblended(at(x, y))
            if c is None:
                continue
            counts[c] = counts.get(c, 0) + 1
            if c[0] - c[1] >= 0x40 and c[0] - c[2] >= 0x40:
                red += 1
    colour = max(counts, key=counts.get) if counts else (0, 0, 255)
    print('%d %d %02x%02x%02x %d' % (g[0], g[-1], colour[0], colour[1], colour[2], red))
PY
[ "$(wc -l <"$WORK/lines")" -eq 4 ] || { echo "expected 4 lines of text on the blue document"; return 1; }
read -r _ _ body body_red < <(sed -n 1p "$WORK/lines")
read -r _ _ quote1 quote1_red < <(sed -n 2p "$WORK/lines")
read -r _ _ quote2 quote2_red < <(sed -n 3p "$WORK/lines")
read -r _ _ _ wrong_red < <(sed -n 4p "$WORK/lines")
[ "$body" = ffffff ] || { echo "the body line is drawn in $body, not white"; return 1; }
[ "$quote1" != "$body" ] || { echo "the \"> \" line has the body's colour"; return 1; }
[ "$quote2" != "$body" ] || { echo "the \"> > \" line has the body's colour"; return 1; }
[ "$quote1" != "$quote2" ] || { echo "both quote levels are drawn in $quote1"; return 1; }
[ "$body_red" -eq 0 ] || { echo "red marks under the correct line"; return 1; }
[ "$quote1_red" -eq 0 ] && [ "$quote2_red" -eq 0 ] || { echo "red marks under a quoted line"; return 1; }
[ "$wrong_red" -ge 10 ] || { echo "no red marks under the misspelled line ($wrong_red red pixels)"; return 1; }
}

# The marks come once the words are checked, later on a busy machine: looked at until they show.
for _ in $(seq 40); do
  sleep 0.5
  problem=$(look) && break
done
[ -z "$problem" ] || { cat "$WORK/lines"; fail "$problem"; }
cat "$WORK/lines"

exit_with_f3 "$win" "$kiv"
echo "ok"
