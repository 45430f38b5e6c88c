#!/usr/bin/env bash
# The Evaluation menu of the real program, driven with keys: "Summary ... / of Artists" counts
# the songs of each artist into an HTML page, read back as a browser renders it.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
# "Summary ..." is the first entry and opens its submenu; "of Artists" is the submenu's first.
menu e Return Return
choice="$(dialog '^Statistics$')"
# The sort choice has the focus; Tab goes on to the least count, down from 10 to 1.
xdotool key Tab ctrl+a
xdotool type 1
xdotool key Return
gone "$choice"
save_as '^Save SQL Script$' "$out/artists"
poll written "$out/artists.html" || fail "no page written"
timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/chromium" \
  --dump-dom "file://$out/artists.html" > "$work/artists.dom" 2> "$work/chromium.log" || { cat "$work/chromium.log"; fail "chromium"; }
python3 - "$work/artists.dom" "$(dirname "$0")" <<'PY' || fail "the page is not the artists' summary"
import sys
sys.path.insert(0, sys.argv[-1])
from html_rows import table_rows

rows = [[c.strip() for c in r] for r in table_rows(sys.argv[1])]
print(rows)
assert rows[0] == ["Artist", "Number of Songs"]
# By count, the fewest first: the artist with two songs and the six songs without an artist last.
assert rows[-2:] == [["Mutagen Artist", "2"], ["", "6"]]
assert sorted(rows[1:-2]) == sorted([[a, "1"] for a in (
    "Bench Artist", "FF Artist", "Id3lib Artist", "Lame Artist", "Mid Artist", "Some Artist", "Wma Artist", "Ärtist")])
PY
