#!/usr/bin/env bash
# The Sort menu of the real program, driven with keys: "Sort Results ... / by Title" orders the
# shown songs by title, as the results copied to the clipboard then show.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
# "&Sort" shares its mnemonic with "&Search" and "&Settings": three to the left of "Help".
menu h Left Left Left r t
copy_results_as_html "$work/clip.html"
python3 - "$work/clip.html" "$(dirname "$0")" <<'PY' || fail "the results are not sorted by title"
import sys
sys.path.insert(0, sys.argv[-1])
from html_rows import table_rows

rows = table_rows(sys.argv[1])
titles = [r[0] for r in rows[1:]]
print(titles)
# The first ten songs of the catalogue, the six without a title first.
assert titles == [""] * 6 + ["Bench Title", "FF Four", "Short Title", "Ünïcode "]
PY
