#!/usr/bin/env bash
# Starts the program on a virtual X display over a catalogue of the test fixtures, clicks
# into "Title:" and types with xdotool as a keyboard does; the window caption must then
# report the search for the typed text.
source "$(dirname "$0")/xvfb_session.sh"
# The start-up search names its hits in the caption.
session_start "files found"
echo "after start: $(caption)"
focus "$main"
# The title box, below the menu bar, the tool bar and its label: 100, 108 from the corner.
xdotool mousemove --window "$main" 100 108 click 1
xdotool type --delay 60 mutagen
# Two fixtures carry "Mutagen Title".
poll caption_matches '^Search finished in [0-9]+[.,][0-9]{3} s, 2 files found$' ||
  fail "typing \"mutagen\" did not find the two songs (caption \"$(caption)\")"
echo "after typing: $(caption)"
