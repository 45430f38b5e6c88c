#!/usr/bin/env bash
# The Help menu of the real program, driven with keys: "Info" opens the about box, which Escape
# closes again while the main window stays.
source "$(dirname "$0")/xvfb_session.sh"
session_start "files found"
menu h i
box="$(dialog '^Info about Tunaris$')"
xdotool key Escape
gone "$box"
kill -0 "$pid" || fail "the program ended with the about box"
poll only_main_left || fail "more windows than the main one"
