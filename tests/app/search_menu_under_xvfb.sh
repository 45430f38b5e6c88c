#!/usr/bin/env bash
# The Search menu of the real program, driven with keys: "Seach by Duration ..." set to songs
# of exactly one second, then "Search" for the title "title" finds only the two of the eight
# such titles that last that long, and names their number in the caption.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
# "&Search" shares its mnemonic with "&Sort" and "&Settings", and each Alt+S goes on to the
# next of them: from "Files" two to the right.
menu f Right Right d
form="$(dialog '^Search by Duration$')"
# From 0 min 1 s until 0 min 1 s, the duration ticked as a criterion, then "Ok".
for value in 0 1 0 1; do
  xdotool key ctrl+a
  xdotool type "$value"
  xdotool key Tab
done
xdotool key space Return
gone "$form"
# The duration counts only with a term: the title box, below the menu bar, the tool bar and
# its label, takes the click.
focus "$main"
xdotool mousemove --window "$main" 100 108 click 1
xdotool type --delay 60 title
# "Search" is the menu's first entry.
menu f Right Right Return
wait_caption '^Search finished in [0-9]+[.,][0-9]{3} s, 2 files found$'
copy_results_as_html "$work/clip.html"
python3 - "$work/clip.html" "$(dirname "$0")" <<'PY' || fail "the found songs are not the titles of one second"
import sys
sys.path.insert(0, sys.argv[-1])
from html_rows import table_rows

rows = table_rows(sys.argv[1])
print(rows)
assert sorted((r[0], r[4]) for r in rows[1:]) == [("Bench Title", "00:00:01"), ("Short Title", "00:00:01")]
PY
