#!/usr/bin/env bash
# Starts the program on a virtual X display with a fresh home, takes a screenshot after a
# few seconds and checks that a window was drawn; the program must still be running then.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/inside.sh" <<'INNER'
#!/usr/bin/env bash
export HOME="$1/home" XDG_DATA_HOME= XDG_CONFIG_HOME= QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
"$2" > "$1/program.log" 2>&1 &
pid=$!
sleep 4
kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$1/program.log"; exit 1; }
ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 -pix_fmt gray -f rawvideo "$1/shot.gray"
kill "$pid"
wait "$pid" || true
INNER
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/inside.sh" "$work" "$program"
# An empty display is one colour; a drawn window has many grey levels.
python3 - "$work/shot.gray" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
levels = len(set(data))
print(f"screenshot: {len(data)} pixels, {levels} grey levels")
sys.exit(0 if len(data) == 1024 * 768 and levels > 8 else 1)
PY
