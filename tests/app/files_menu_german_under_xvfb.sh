#!/usr/bin/env bash
# The Files menu of the real program for a German user, driven with keys: "Datei mit fehlenden
# Tags erzeugen" lists the folders of songs without a title in a CSV file and counts them in
# the caption; "Datei doppelter Titel als CSV erzeugen" lists the two songs of one artist with
# the same title; all in German.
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

# The seventh entry; the whole catalogue (the first choice), then the message that it is done.
menu d Down Down Down Down Down Down Return
save_as '^SQL-Skript speichern$' "$out/doppelt"
scope="$(dialog '^Tunaris$')"
xdotool key Return
gone "$scope"
box="$(dialog '^Informationen$')"
xdotool key Return
gone "$box"
python3 - "$out/doppelt.csv" "$session_fixtures" <<'PY' || fail "the duplicate-titles file is not the expected one"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, delimiter=";", quotechar='"'))
print(rows)
songs = [[sys.argv[2] + "/id3v2/mutagen_v2%d.mp3" % v, "Mutagen Title ", "Mutagen Album", "Mutagen Artist"] for v in (3, 4)]
assert rows == [["Dateiname", "Titel", "Album", "Künstler"]] + songs
PY
