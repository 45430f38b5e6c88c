#!/usr/bin/env bash
# The Files menu of the real program for a German user, driven with keys: "Datei mit fehlenden
# Tags erzeugen" lists the folders of songs without a title in a CSV file and counts them in
# the caption, all in German.
source "$(dirname "$0")/xvfb_session.sh"
session_start "Lieder gefunden" de_DE.UTF-8
missing_titles_list d '^Lieder mit fehlenden Tags auflisten$' '^SQL-Skript speichern$' "$out/fehlend"
wait_caption '^6 Songs mit unvollständigen Tags gefunden\.$'
python3 - "$out/fehlend.csv" "$session_fixtures" <<'PY' || fail "the missing-tags file is not the expected one"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, delimiter=";", quotechar='"'))
print(rows)
# German column heads; one line for the fixtures' top folder with its six untitled songs.
assert rows == [["Dateiname", "Titel", "Album", "Künstler"], [sys.argv[2] + "/", "", "", "", "6"]]
PY
