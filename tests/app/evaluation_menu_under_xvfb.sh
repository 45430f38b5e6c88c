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
for _ in $(seq 300); do [[ -s "$out/artists.html" ]] && break; sleep 0.2; done
timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/chromium" \
  --dump-dom "file://$out/artists.html" > "$work/artists.dom" 2> "$work/chromium.log" || { cat "$work/chromium.log"; fail "chromium"; }
python3 - "$work/artists.dom" <<'PY' || fail "the page is not the artists' summary"
import html.parser, sys

class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.rows.append([])
        if tag in ("td", "th"): self.cell = ""
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell.strip())
            self.cell = None

p = Rows()
p.feed(open(sys.argv[1], encoding="utf-8").read())
print(p.rows)
assert p.rows[0] == ["Artist", "Number of Songs"]
# By count, the fewest first: the artist with two songs and the six songs without an artist last.
assert p.rows[-2:] == [["Mutagen Artist", "2"], ["", "6"]]
assert sorted(p.rows[1:-2]) == sorted([[a, "1"] for a in (
    "Bench Artist", "FF Artist", "Id3lib Artist", "Lame Artist", "Mid Artist", "Some Artist", "Wma Artist", "Ärtist")])
PY
