#!/usr/bin/env bash
# Starts the program on a virtual X display over a catalogue of the test fixtures, clicks
# into "Title:" and types with xdotool as a keyboard does; the window caption must then
# report the search for the typed text.
set -euo pipefail
program="$1" probe="$2" fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.local/share/Korvath/tunaris" "$work/run"
chmod 700 "$work/run"
"$probe" scan "$fixtures" "$work/home/.local/share/Korvath/tunaris/mp3.db" > /dev/null
cat > "$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
export HOME="$1/home" XDG_RUNTIME_DIR="$1/run" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= QT_QPA_PLATFORM=xcb
"$2" > "$1/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# The start-up search names its hits in the caption.
# A loaded machine may take many seconds to start: a generous deadline.
# Polls rather than "search --sync", which ends with an X error when a window it looks at
# goes meanwhile (the closing splash screen).
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name "files found" 2>/dev/null | head -n 1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.2
done
[[ -n "$window" ]] || { echo "no search caption within 60 s"; cat "$1/program.log"; exit 1; }
echo "after start: $(xdotool getwindowname "$window")"
# The title box, below the menu bar, the tool bar and its label: 100, 108 from the corner.
xdotool mousemove --window "$window" 100 108 click 1
# Keys go where the input focus is: type only once the click has given it to the window
# (until then they may reach the closing splash screen and be lost).
for _ in $(seq 150); do
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]] && break
  sleep 0.2
done
[[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]] || { echo "the click gave the window no focus"; exit 1; }
xdotool type --delay 60 mutagen
# The type-ahead answers within a moment; a loaded machine may take longer.
for _ in $(seq 50); do
  sleep 0.2
  caption="$(xdotool getwindowname "$window")"
  [[ "$caption" == *" 2 files found" ]] && break
done
echo "$caption" > "$1/caption"
INNER
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/inside.sh" "$work" "$program"
caption="$(cat "$work/caption")"
echo "after typing: $caption"
# Two fixtures carry "Mutagen Title".
[[ "$caption" =~ ^Search\ finished\ in\ [0-9]+[.,][0-9]{3}\ s,\ 2\ files\ found$ ]]
