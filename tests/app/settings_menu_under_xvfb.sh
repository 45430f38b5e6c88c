#!/usr/bin/env bash
# The Settings menu of the real program, driven with keys: "CSV Delimiters ..." set to a comma
# and an apostrophe are stored in the settings file and used by the next CSV file written
# (Files > "Create Missing Tags file"). Closed through Files > "Close" with the settings file
# made read-only, the program shows an error (its text is checked by the window tests), writes
# the search histories and ends once it is answered, and the settings file keeps its bytes.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
# "&Settings" shares its mnemonic with "&Search" and "&Sort": two to the left of "Help".
menu h Left Left Down Down Return
form="$(dialog '^CSV Export Settings$')"
# The separator has the focus, the string marker follows.
xdotool key ctrl+a
xdotool type ","
xdotool key Tab ctrl+a
xdotool type "'"
xdotool key Return
gone "$form"
python3 - "$work/home/.local/share/Korvath/tunaris/tunaris.ini" <<'PY' || fail "the settings file does not hold the delimiters"
import configparser, sys
ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
ini.read(sys.argv[1], encoding="utf-8")
print(dict(ini["CSV-Settings"]))
assert ini["CSV-Settings"]["Trenner"] == "," and ini["CSV-Settings"]["Stringdelimiter"] == "'"
PY
missing_titles_list f '^List Songs with missing Tags$' '^Save SQL Script$' "$out/missing"
wait_caption '^6 Files with incomplete Tags found\.$'
python3 - "$out/missing.csv" "$session_fixtures" <<'PY' || fail "the missing-tags file does not use the delimiters"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, delimiter=",", quotechar="'"))
print(rows)
assert rows == [["Filename", "Title", "Album", "Artist"], [sys.argv[2] + "/", "", "", "", "6"]]
PY

data="$work/home/.local/share/Korvath/tunaris"
chmod 444 "$data/tunaris.ini"
cp "$data/tunaris.ini" "$work/ini-before"
rm -f "$data"/*.txt
# "&Clear from Songs missing" comes first with the same mnemonic: the second C is "&Close".
menu f c c Return
box="$(dialog '^Error$')"
xdotool key Return
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the message"
wait "$pid" || fail "the program ended with status $?"
pid=""
cmp -s "$data/tunaris.ini" "$work/ini-before" || fail "the read-only settings file changed"
for f in titel.txt album.txt artist.txt; do
  [[ -f "$data/$f" ]] || fail "$f was not written"
done
