# Sourced by the runs of the real program on a virtual X display: it starts a display of the
# run's own, starts the program over a catalogue of the test fixtures with a home of its own
# and gives the script keyboard steps that wait for what they need by polling.
# Usage: source xvfb_session.sh PROGRAM PROBE FIXTURES, then session_start CAPTION [LOCALE];
# the catalogue is made of session_music, the fixtures unless the script names another folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

session_program="$1" session_probe="$2" session_fixtures="$3"
session_music="$3"
work="$(mktemp -d)"
out="$work/out"
mkdir -p "$work/home/.local/share/Korvath/tunaris" "$work/run" "$work/prog" "$out"
chmod 700 "$work/run"
pid=""
main=""

session_end() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  xvfb_display_end
  rm -rf "$work"
}
trap session_end EXIT
# No auto-repeat: a key held down while a loaded machine catches up stays one press.
xvfb_display_start "$work" -screen 0 1024x768x24 -r || exit 1

fail() {
  echo "FAILED: $*" >&2
  echo "--- windows:" >&2
  for w in $(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null); do
    echo "$w [$(xdotool getwindowname "$w" 2>/dev/null)]" >&2
  done
  echo "--- program output:" >&2
  cat "$work/program.log" >&2 || true
  echo "--- Xvfb output:" >&2
  cat "$work/xvfb.log" >&2 || true
  exit 1
}

# A loaded machine may take many seconds for a step: every wait polls with a deadline of a
# minute, never a fixed pause.
poll() { # poll COMMAND...: true once COMMAND succeeds within the deadline
  for _ in $(seq 300); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.2
  done
  return 1
}

# Starts the program in LOCALE (English by default) from a folder of its own with the German
# module beside it, and waits for the main window, whose caption matches CAPTION.
session_start() { # session_start CAPTION [LOCALE]
  "$session_probe" scan "$session_music" "$work/home/.local/share/Korvath/tunaris/mp3.db" > /dev/null
  cp "$session_program" "$work/prog/tunaris"
  cp "$session_program.DEU" "$work/prog/tunaris.DEU"
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= \
    XDG_STATE_HOME= QT_QPA_PLATFORM=xcb LANG="${2:-en_US.UTF-8}" LC_ALL="${2:-en_US.UTF-8}" LANGUAGE= \
    "$work/prog/tunaris" > "$work/program.log" 2>&1 &
  pid=$!
  poll find_main "$1" || fail "no main window with the caption /$1/"
  # The splash screen closes on its own once the start is done.
  poll only_main_left || fail "the splash screen stayed"
}
# xdotool's search gives up when a window it looks at vanishes meanwhile (BadWindow, common
# while the program starts): a failed search counts as not found yet.
find_main() { main="$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1)" && [[ -n "$main" ]]; }
only_main_left() { [[ "$(xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null)" == "$main" ]]; }

# Keys go to the window with the input focus; without a window manager nobody hands it back
# when a dialog closes, so each step gives it to the window it types into first.
focus() { # focus WINDOW
  xdotool windowfocus --sync "$1" 2> /dev/null || true
  poll has_focus "$1" || fail "window $1 got no focus"
}
has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# Opens a menu of the main window by its Alt mnemonic and goes on with KEYS inside it; an open
# menu takes the keys itself, so they need no wait.
menu() { # menu ALT_KEY KEYS...
  focus "$main"
  xdotool key "alt+$1"
  shift
  [[ $# -eq 0 ]] || xdotool key "$@"
}

# The newest visible window other than the main one whose caption matches NAME, once it is
# there; it gets the focus. The match is bash's: xdotool's own ignores case, and open menus
# are windows named "tunaris".
dialog() { # dialog NAME -> window id on stdout
  local found="" w
  for _ in $(seq 300); do
    for w in $(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null); do
      [[ "$w" != "$main" && "$(xdotool getwindowname "$w" 2>/dev/null)" =~ $1 ]] && found="$w"
    done
    [[ -n "$found" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.2
  done
  [[ -n "$found" ]] || fail "no window /$1/"
  focus "$found" >&2
  echo "$found"
}

# Waits until the window is gone.
gone() { # gone WINDOW
  poll is_gone "$1" || fail "window $1 stayed"
}
is_gone() {
  local shown
  shown="$(xdotool search --all --onlyvisible --pid "$pid" "" 2>/dev/null)" || return 1
  ! grep -qx "$1" <<< "$shown"
}

# Answers the save dialog ("Save SQL Script") by typing PATH and Enter; the name field may
# hold the last name saved.
save_as() { # save_as DIALOG_NAME PATH
  local d
  d="$(dialog "$1")"
  enter_name "$2"
  gone "$d"
}
# Types PATH over the name field of the save dialog that has the focus, then Enter.
enter_name() { # enter_name PATH
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}

caption() { xdotool getwindowname "$main"; }

written() { [[ -s "$1" ]]; }

# Waits until the main window's caption matches REGEX.
wait_caption() { # wait_caption REGEX
  poll caption_matches "$1" || fail "caption \"$(caption)\" does not match /$1/"
}
caption_matches() { [[ "$(caption)" =~ $1 ]]; }

# Runs the program's clipboard reader with the program still running: the program owns it.
clipboard() { # clipboard TARGET
  timeout 30 xclip -o -selection clipboard -t "$1"
}

# Action > "Copy all Results to Clipboard" as HTML (the first choice, with the focus); the
# clipboard's HTML goes to FILE.
copy_results_as_html() { # copy_results_as_html FILE
  # The sixth entry ("c" would stop at "Cancel Add Files" first).
  menu a Down Down Down Down Down Return
  local box
  box="$(dialog '^Tunaris$')"
  xdotool key Return
  gone "$box"
  poll has_html || fail "no HTML on the clipboard"
  clipboard text/html > "$1"
}
has_html() { clipboard TARGETS 2>/dev/null | grep -qx text/html; }

# Files > the missing-tags list (the sixth entry: in German its mnemonic is also the fifth's)
# for songs without a title, saved as PATH; the texts are those of the language in use.
missing_titles_list() { # missing_titles_list ALT_KEY CHOOSER_NAME SAVE_DIALOG_NAME PATH
  menu "$1" Down Down Down Down Down Return
  local chooser
  chooser="$(dialog "$2")"
  # The first field ("Title") has the focus: tick it and confirm.
  xdotool key space Return
  gone "$chooser"
  save_as "$3" "$4"
}
