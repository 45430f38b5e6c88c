#!/usr/bin/env bash
# The Help menu of the real program, driven with keys: "Info" opens the about box, which Escape
# closes again while the main window stays; F1 hands the desktop's opener the page of the main
# window's section, an address without "#section" (openers drop that part).
source "$(dirname "$0")/xvfb_session.sh"
cp "$(dirname "$session_program")"/*-help* "$work/prog/"
# The desktop's opener, as the program finds it on the PATH: it notes what it is asked to open.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/opened" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
session_start "files found"
focus "$main"
xdotool key F1
poll written "$work/opened" || fail "F1 opened nothing"
[[ "$(cat "$work/opened")" == "file://$work/prog/tunaris-help-100.html" ]] || fail "F1 opened $(cat "$work/opened")"
[[ -f "$work/prog/tunaris-help-100.html" ]] || fail "the page F1 opened is missing"
menu h i
box="$(dialog '^Info about Tunaris$')"
xdotool key Escape
gone "$box"
kill -0 "$pid" || fail "the program ended with the about box"
poll only_main_left || fail "more windows than the main one"
