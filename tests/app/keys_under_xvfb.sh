#!/usr/bin/env bash
# Starts the program on a virtual X display and works it with a keyboard and a mouse as
# xdotool sends them, the key releases included:
#  - keys that do not type (a function key that sorts, Shift) start no type-ahead search;
#  - Enter that closes a message box starts no search in the box the focus returns to;
#  - Ctrl+Shift+N is the key of "Only one Title per Artist";
#  - "Select Titel as Search" of the grid's pop-up takes the right-clicked row;
#  - in regular-expression mode typing "(" shows no message box: the search's error goes
#    to the caption and the typed keys reach the box; Enter still shows the error.
# Each step prints what it saw; the run fails if any step failed.
set -euo pipefail
program="$1" probe="$2" fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/home/.local/share/Korvath/tunaris"
music="$work/home/Music"
mkdir -p "$data" "$work/run" "$music/copies"
chmod 700 "$work/run"
# The fixtures and 12 more copies of the one titled "Short Title" (by "Some Artist"): 13
# songs for a term, more than the type-ahead shows.
cp -r "$fixtures"/*.mp3 "$fixtures"/*.wma "$fixtures/id3v2" "$music/"
for i in $(seq -w 1 12); do cp "$fixtures/id3v11.mp3" "$music/copies/short$i.mp3"; done
"$probe" scan "$music" "$data/mp3.db" > /dev/null
cat > "$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
export HOME="$1/home" XDG_RUNTIME_DIR="$1/run" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= QT_QPA_PLATFORM=xcb
"$2" > "$1/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
caption() { xdotool getwindowname "$window" 2>/dev/null; }
# Waits (a loaded machine may be slow: up to 30 s) for a caption that matches the pattern.
waitcaption() {
  for _ in $(seq 150); do
    [[ "$(caption)" =~ $1 ]] && return 0
    sleep 0.2
  done
  echo "caption: $(caption)"
  return 1
}
shown() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1; }
# Polls rather than "search --sync": a window that goes while it is searched (the splash
# screen) ends that search with an X error.
waitshown() {
  local found
  for _ in $(seq "${2:-150}"); do
    found="$(shown "$1")"
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    sleep 0.2
  done
}
waitgone() {
  for _ in $(seq 150); do
    [[ -z "$(shown "$1")" ]] && return 0
    sleep 0.2
  done
  return 1
}
waitfocus() {
  for _ in $(seq 150); do
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]] && return 0
    sleep 0.2
  done
  return 1
}
# Every key sent before this has been handled once the copy list it opens is shown: the
# window handles keys in their order, and the copy list leaves caption and grid alone.
# Prints the caption seen then; the focus is back in the window afterwards.
settle() {
  xdotool key alt+a s
  local list; list="$(waitshown '^List of to copied Files$')"
  [[ -n "$list" ]] || { echo "the copy list did not open" >&2; return 1; }
  caption
  xdotool windowfocus --sync "$list" key Escape
  waitgone '^List of to copied Files$' || echo "the copy list stayed open" >&2
  xdotool windowfocus --sync "$window"
  waitfocus || echo "the window did not get the focus back" >&2
}
found() { echo "^Search finished in [0-9]+[.,][0-9]{3} s, $1 files found\$"; }
more='^Search finished in [0-9]+[.,][0-9]{3} s, 10 files found\. There might be more'
# Geometry below the menu bar and the tool bar, from the window's corner: the title box,
# the result limit, and the grid's second data row (its title column).
title=(100 108) limit=(598 167) row2=(100 258)
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }

# The start-up search names its hits in the caption; a loaded machine may take long to start.
window="$(waitshown "files found" 300)"
[[ -n "$window" ]] || { echo "no window within 60 s"; cat "$1/program.log"; exit 1; }
# A limit of 100 for the search command; the type-ahead shows 10.
click "${limit[@]}"
waitfocus || { echo "the click gave the window no focus"; exit 1; }
xdotool key End 0
click "${title[@]}"
xdotool type --delay 60 short
waitcaption "$more" || fail "typing searched no 10 rows"
xdotool key Return
waitcaption "$(found 13)" || fail "Enter found no 13 songs"

echo "-- keys that do not type"
xdotool key F2 shift F3
seen="$(settle)"
echo "$seen"
[[ "$seen" =~ $(found 13) ]] || fail "F2, Shift or F3 ran the type-ahead search"

echo "-- Ctrl+Shift+N: only one title per artist"
xdotool key ctrl+shift+n Return
waitcaption "$(found 1)" || fail "Ctrl+Shift+N did not switch on one title per artist"
xdotool key ctrl+shift+n Return
waitcaption "$(found 13)" || fail "Ctrl+Shift+N did not switch it off"

echo "-- Enter on a message box"
xdotool key ctrl+s
if [[ -n "$(waitshown '^Information$')" ]]; then
  # As a hand does: the press closes the box, the focus returns, the key comes up then.
  xdotool keydown Return
  waitgone '^Information$' || fail "Enter did not close the message"
  xdotool windowfocus --sync "$window"
  waitfocus
  xdotool keyup Return
  seen="$(settle)"
  echo "$seen"
  [[ "$seen" == "Synchronize finished"* ]] || fail "Enter on the message searched"
else
  fail "no message after Synchronize"
fi

echo "-- Select Titel as Search takes the right-clicked row"
click "${title[@]}"
xdotool key --delay 60 BackSpace BackSpace BackSpace BackSpace BackSpace h Return
waitcaption "$(found 14)" || fail "the title h found no 14 songs"
# By title: Bench Title, then Short Title 13 times.
xdotool key F2
settle > /dev/null
# The pop-up opens as the click is handled; the keys after it go to the pop-up then.
click "${row2[@]}" 3
# Up from no entry is the last one: Select Album, Artist, then Titel as Search.
xdotool key --delay 100 Up Up Up Return
waitcaption "$(found 13)" || fail "Select Titel as Search did not search for the clicked row's Short Title"

echo "-- regular expressions while typing"
# The Search menu opens on its first entry; the entry above it is the last one.
xdotool key alt+s
xdotool key --delay 100 Up Return
click "${title[@]}"
xdotool key --repeat 12 --delay 30 BackSpace
xdotool type --delay 60 "(Short"
waitcaption '^Regular expression' || fail "an unfinished expression left no error in the caption"
xdotool type --delay 60 ")"
waitcaption "$more" || fail "the finished expression found no 10 rows"
[[ -z "$(shown '^Error$')" ]] || fail "typing showed a message box"
xdotool type --delay 60 "("
waitcaption '^Regular expression' || fail "the unfinished expression left no error in the caption"
xdotool key Return
if [[ -n "$(waitshown '^Error$')" ]]; then
  xdotool key Return
  waitgone '^Error$' || fail "Enter did not close the error"
else
  fail "Enter showed no error"
fi
exit "$failed"
INNER
chmod +x "$work/inside.sh"
# No auto-repeat: a key held down while a loaded machine catches up must stay one press.
xvfb-run -a -s "-screen 0 1024x768x24 -r" "$work/inside.sh" "$work" "$program"
