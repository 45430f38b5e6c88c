#!/usr/bin/env bash
# The Export menu of the real program, driven with keys: "Export Selection as SQL" writes the
# shown songs as a script and as a SQLite database beside it, and says so in a message; the
# same export onto that script again asks first, and Enter keeps the script.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
# The menu has no mnemonic of its own: from "Files" one to the right.
menu f Right Down Down Return
save_as '^Save SQL Script$' "$out/selection"
box="$(dialog '^Information$')"
xdotool key Return
gone "$box"
wait_caption '^Create SQL-Lite Database$'
grep -q '^Create Table if not exists TunarisSelection ' "$out/selection.sql" || fail "no table in the script"
python3 - "$out/selection.db" <<'PY' || fail "the SQLite database is not the shown selection"
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "select id, Titel, Album, Artist, Dauer, Erscheinungsjahr, Filename from TunarisSelection order by id").fetchall()
print(len(rows), "rows; third:", rows[2] if len(rows) > 2 else None)
# The start shows the first ten songs in catalogue order.
assert len(rows) == 10
assert rows[2][:6] == (3, "Short Title", "An Album", "Some Artist", "00:00:01", "2001")
assert rows[2][6].endswith("/id3v11.mp3")
assert [r[0] for r in rows] == list(range(1, 11))
PY

cp "$out/selection.sql" "$work/selection.sql"
menu f Right Down Down Return
save="$(dialog '^Save SQL Script$')"
enter_name "$out/selection"
question="$(dialog '^Confirm$')"
xdotool key Return
gone "$question"
# No leaves the save dialog open; Escape ends the export.
is_gone "$save" && fail "the save dialog closed on No"
focus "$save"
xdotool key Escape
gone "$save"
cmp "$out/selection.sql" "$work/selection.sql" || fail "the script was replaced"
