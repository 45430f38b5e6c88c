#!/usr/bin/env bash
# Starts the program on a virtual X display with a fresh home, waits for its start-up
# message and checks on a screenshot that a window was drawn; the program must still be
# running then.
# A second start must hand over and end; closing the window (Ctrl+W) must end the program
# and take its single-instance socket with it.
set -euo pipefail
program="$1"
source "$(dirname "$0")/xvfb_display.sh"
work="$(mktemp -d)"
trap 'xvfb_display_end; rm -rf "$work"' EXIT
cat > "$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
set -u
export HOME="$1/home" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" XDG_CACHE_HOME="$1/cache" \
       XDG_STATE_HOME="$1/state" XDG_RUNTIME_DIR="$1/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
"$2" > "$1/program.log" 2>&1 &
pid=$!
# A loaded machine may take many seconds to start the program: wait for what each step
# needs (a window shown, drawn, closed) with a generous deadline, never for a fixed time.
# The first start ends its start-up with the "build a database first" message.
# Polls rather than "search --sync", which ends with an X error when a window it looks at
# goes meanwhile (the closing splash screen).
box=""
for _ in $(seq 300); do
  box="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Error$' 2>/dev/null | head -1 || true)"
  [[ -n "$box" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$1/program.log"; exit 1; }
[[ -n "$box" ]] || { echo "no start-up message within 60 s"; kill "$pid"; exit 1; }
# The main window is drawn once the screen holds more than a few grey levels.
for _ in $(seq 60); do
  ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 -pix_fmt gray -f rawvideo "$1/shot.gray"
  python3 -c 'import sys; sys.exit(0 if len(set(open(sys.argv[1], "rb").read())) > 8 else 1)' "$1/shot.gray" && break
  sleep 0.5
done
kill -0 "$pid" 2>/dev/null || { echo "the program ended after drawing:"; cat "$1/program.log"; exit 1; }
# A second start ends at once with 0; the first one keeps running.
timeout 60 "$2" /music/song.mp3 > "$1/second.log" 2>&1 || { echo "the second start did not end with 0:"; cat "$1/second.log"; kill "$pid"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the first instance ended on the second start"; exit 1; }
ls "$XDG_RUNTIME_DIR"/tunaris/oneinst-*.sock > /dev/null || { echo "no single-instance socket"; kill "$pid"; exit 1; }
# The message goes with Escape; then Ctrl+W closes the main window.
xdotool windowfocus --sync "$box" key Escape
for _ in $(seq 100); do
  [[ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Error$')" ]] && break
  sleep 0.2
done
window="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Tunaris' | head -1)"
[[ -n "$window" ]] || { echo "no main window after the message"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window" key ctrl+w
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "Ctrl+W did not end the program"; kill "$pid"; exit 1; fi
if ls "$XDG_RUNTIME_DIR"/tunaris/oneinst-*.sock > /dev/null 2>&1; then echo "the socket was left behind"; exit 1; fi
exit 0
INNER
chmod +x "$work/inside.sh"
xvfb_display_start "$work" -screen 0 1024x768x24
"$work/inside.sh" "$work" "$program"
# An empty display is one colour; a drawn window has many grey levels.
python3 - "$work/shot.gray" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
levels = len(set(data))
print(f"screenshot: {len(data)} pixels, {levels} grey levels")
sys.exit(0 if len(data) == 1024 * 768 and levels > 8 else 1)
PY
