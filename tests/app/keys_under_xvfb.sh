#!/usr/bin/env bash
# The real program worked with a keyboard and a mouse as xdotool sends them, the key
# releases included:
#  - keys that do not type (a function key that sorts, Shift) start no type-ahead search;
#  - Enter that closes a message box starts no search in the box the focus returns to;
#  - Ctrl+Shift+N is the key of "Only one Title per Artist";
#  - "Select Titel as Search" of the grid's pop-up takes the right-clicked row;
#  - in regular-expression mode typing "(" shows no message box: the search's error goes
#    to the caption and the typed keys reach the box; Enter still shows the error.
source "$(dirname "$0")/xvfb_session.sh"
# The fixtures and 12 more copies of the one titled "Short Title" (by "Some Artist"): 13
# songs for a term, more than the type-ahead shows.
session_music="$work/home/Music"
mkdir -p "$session_music/copies"
cp -r "$session_fixtures"/*.mp3 "$session_fixtures"/*.wma "$session_fixtures/id3v2" "$session_music/"
for i in $(seq -w 1 12); do cp "$session_fixtures/id3v11.mp3" "$session_music/copies/short$i.mp3"; done
session_start "files found"

found() { echo "^Search finished in [0-9]+[.,][0-9]{3} s, $1 files found\$"; }
more='^Search finished in [0-9]+[.,][0-9]{3} s, 10 files found\. There might be more'
expect_caption() { # expect_caption REGEX WHY: fails with WHY unless the caption comes to match
  poll caption_matches "$1" || fail "$2 (caption \"$(caption)\")"
}
# Every key sent before this has been handled once the copy list it opens is shown: the
# window handles keys in their order, and the copy list leaves caption and grid alone.
# Prints the caption seen then; the focus is back in the window afterwards.
settle() {
  menu a s
  local list
  list="$(dialog '^List of to copied Files$')"
  caption
  xdotool key Escape
  gone "$list"
  focus "$main"
}
# Geometry below the menu bar and the tool bar, from the window's corner: the title box,
# the result limit, and the grid's second data row (its title column).
title=(100 108) limit=(598 167) row2=(100 258)
click() { xdotool mousemove --window "$main" "$1" "$2" click "${3:-1}"; }

# A limit of 100 for the search command; the type-ahead shows 10.
focus "$main"
click "${limit[@]}"
xdotool key End 0
click "${title[@]}"
xdotool type --delay 60 short
expect_caption "$more" "typing searched no 10 rows"
xdotool key Return
expect_caption "$(found 13)" "Enter found no 13 songs"

echo "-- keys that do not type"
xdotool key F2 shift F3
seen="$(settle)"
echo "$seen"
[[ "$seen" =~ $(found 13) ]] || fail "F2, Shift or F3 ran the type-ahead search"

echo "-- Ctrl+Shift+N: only one title per artist"
xdotool key ctrl+shift+n Return
expect_caption "$(found 1)" "Ctrl+Shift+N did not switch on one title per artist"
xdotool key ctrl+shift+n Return
expect_caption "$(found 13)" "Ctrl+Shift+N did not switch it off"

echo "-- Enter on a message box"
xdotool key ctrl+s
box="$(dialog '^Information$')"
# As a hand does: the press closes the box, the focus returns, the key comes up then.
xdotool keydown Return
gone "$box"
focus "$main"
xdotool keyup Return
seen="$(settle)"
echo "$seen"
[[ "$seen" == "Synchronize finished"* ]] || fail "Enter on the message searched"

echo "-- Select Titel as Search takes the right-clicked row"
click "${title[@]}"
xdotool key --delay 60 BackSpace BackSpace BackSpace BackSpace BackSpace h Return
expect_caption "$(found 14)" "the title h found no 14 songs"
# By title: Bench Title, then Short Title 13 times.
xdotool key F2
settle > /dev/null
# The pop-up opens as the click is handled; the keys after it go to the pop-up then.
click "${row2[@]}" 3
# Up from no entry is the last one: Select Album, Artist, then Titel as Search.
xdotool key --delay 100 Up Up Up Return
expect_caption "$(found 13)" "Select Titel as Search did not search for the clicked row's Short Title"

echo "-- regular expressions while typing"
# The Search menu opens on its first entry; the entry above it is the last one.
menu s
xdotool key --delay 100 Up Return
click "${title[@]}"
xdotool key --repeat 12 --delay 30 BackSpace
xdotool type --delay 60 "(Short"
expect_caption '^Regular expression' "an unfinished expression left no error in the caption"
xdotool type --delay 60 ")"
expect_caption "$more" "the finished expression found no 10 rows"
[[ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Error$' 2>/dev/null)" ]] ||
  fail "typing showed a message box"
xdotool type --delay 60 "("
expect_caption '^Regular expression' "the unfinished expression left no error in the caption"
xdotool key Return
error="$(dialog '^Error$')"
xdotool key Return
gone "$error"
