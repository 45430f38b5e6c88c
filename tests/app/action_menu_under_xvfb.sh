#!/usr/bin/env bash
# The Action menu of the real program, driven with keys: "Copy all Results to Clipboard" in
# HTML puts the shown songs on the clipboard as an HTML table and as plain text.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
copy_results_as_html "$work/clip.html"
clipboard UTF8_STRING > "$work/clip.txt"
python3 - "$work/clip.html" "$work/clip.txt" "$(dirname "$0")" <<'PY' || fail "the clipboard does not hold the shown songs"
import sys
sys.path.insert(0, sys.argv[-1])
from html_rows import table_rows

rows = table_rows(sys.argv[1])
text = [line.split("\t") for line in open(sys.argv[2], encoding="utf-8").read().splitlines()]
print(rows[:4], text[:4])
head = ["Title", "Album", "Artist", "Year", "Duration", "None", "Filename"]
# The start shows the first ten songs in catalogue order; both forms carry the same cells.
assert rows[0] == head and len(rows) == 11
assert rows[3][:5] == ["Short Title", "An Album", "Some Artist", "2001", "00:00:01"]
assert rows[3][6].endswith("/id3v11.mp3")
assert rows[9][0] == "Ünïcode "
assert text == rows
PY
