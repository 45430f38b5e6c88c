#!/usr/bin/env bash
# The internal player of the real program on a cold start (its first song) with every core
# busy: a click on the song's row, on Play and at once at two thirds of the position bar. The
# bar goes to the clicked place and never back, and the song plays on from there. The bar is
# read from the screen; the run prints the position it reached.
# With a fourth argument "listen", what is played is heard through a private sound server: the
# song is heard from the clicked place, and again after a second click while it plays. The run
# prints the seconds it heard. No sound server: it skips (77).
source "$(dirname "$0")/xvfb_session.sh"
listen="${4:-}"
support="$(cd "$(dirname "$0")/../support" && pwd)"
session_music="$work/home/Music"
mkdir -p "$session_music"
# One song of four minutes, whose second s is a tone of 200 + 10 s Hz with a steady phase.
ffmpeg -nostdin -loglevel error -f lavfi \
  -i 'aevalsrc=0.5*sin(2*PI*(200*t+10*(floor(t)*(t-floor(t))+floor(t)*(floor(t)-1)/2))):s=22050:d=240' -f wav - |
  lame --quiet -m m -b 32 --tt "Long Song" - "$session_music/long.mp3"

# The server lives while this script holds descriptor 7.
if [[ -n "$listen" ]]; then
  sound="$(mktemp -d)"
  exec 7> >(exec "$support/sound_server.sh" "$sound")
  while [[ ! -e "$sound/ready" && ! -e "$sound/failed" ]]; do sleep 0.1; done
  if [[ -e "$sound/failed" ]]; then
    echo "no sound server: $(cat "$sound/failed")"
    # A machine that must listen (TUNARIS_NEED_SOUND, set by CI) fails where others skip.
    exit "$([[ -n "${TUNARIS_NEED_SOUND:-}" ]] && echo 1 || echo 77)"
  fi
  export PULSE_SERVER="unix:$sound/pulse.sock"
fi
session_start "files found"

busy=() recorder=""
stop_busy() { for b in "${busy[@]}"; do kill "$b" 2>/dev/null || true; done; }
stop_sound() {
  [[ -z "$recorder" ]] || kill "$recorder" 2>/dev/null || true
  [[ -z "$listen" ]] || exec 7>&-
}
trap 'stop_busy; session_end; stop_sound' EXIT
# The null sink's monitor runs at the sink's pace whether anything plays or not: a byte offset
# in the recording is a moment.
if [[ -n "$listen" ]]; then
  parec --device=tunaris.monitor --rate=22050 --channels=1 --format=s16le --raw --latency-msec=20 > "$work/heard.raw" &
  recorder=$!
fi
# The song seconds heard in the recording from byte OFFSET on, every quarter second, over half
# a second each; -1 for silence or no clean tone.
heard_since() { # heard_since OFFSET
  python3 - "$work/heard.raw" "$1" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
rate, margin = 22050, 300
samples = array.array("h", data[:len(data) // 2 * 2])
def second(run):
    if not run or min(max(abs(v) for v in run[i:i + rate // 100]) for i in range(0, len(run), rate // 100)) < 4 * margin:
        return -1
    sign = crossings = 0
    for v in run:
        s = 1 if v > margin else -1 if v < -margin else 0
        if s and s != sign:
            crossings += sign != 0
            sign = s
    hz = crossings * rate / (2 * len(run))
    return -1 if hz < 195 else int((hz - 200) / 10 + 0.5)
print(" ".join(str(second(samples[i:i + rate // 2])) for i in range(0, len(samples) - rate // 2 + 1, rate // 4)))
PY
}

# "&Settings" shares its mnemonic with "&Search" and "&Sort": two to the left of "Help";
# "Use internal &Player" shows the player's controls.
menu h Left Left p
# From the window's corner: the first result row, the Play button, the position bar.
row1=(36 234) play=(46 158) bar_x=226 bar_y=170 bar_w=311
read -r win_x win_y < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
# The share of the bar's groove that its chunk fills, from one screen row across the bar.
bar_share() {
  ffmpeg -loglevel error -y -f x11grab -video_size "${bar_w}x1" -i "$DISPLAY+$((win_x + bar_x)),$((win_y + bar_y))" \
    -frames:v 1 -pix_fmt rgb24 -f rawvideo - | python3 -c '
import sys
row = sys.stdin.buffer.read()
px = [row[i:i + 3] for i in range(0, len(row), 3)]
# The chunk is the highlight blue; its room is the bar less its frame and padding, 14 pixels.
print(sum(1 for r, g, b in px if b > r + 60) / (len(px) - 14))'
}
share_at_least() { (($(python3 -c "print(int($(bar_share) >= $1))"))); }
# The bar starts half filled once the controls show.
poll share_at_least 0.4 || fail "the player's controls did not show"

# As many busy loops as the run may use; each ends with this script, however it ends.
for _ in $(seq "${TUNARIS_JOBS:-$(nproc)}"); do
  (while kill -0 $$ 2>/dev/null; do :; done) &
  busy+=($!)
done
x=$((bar_w * 2 / 3))
clicked="$(python3 -c "print($x / $bar_w)")"
[[ -z "$listen" ]] || click_offset="$(stat -c %s "$work/heard.raw")"
xdotool mousemove --window "$main" "${row1[@]}" click 1 \
  mousemove --window "$main" "${play[@]}" click 1 \
  mousemove --window "$main" $((bar_x + x)) "$bar_y" click 1
# From its start the song would need 160 s to get there: it must get there within a minute,
# however slowly the screen is read.
soon() { # soon COMMAND...: true once COMMAND succeeds within a minute of the click
  while ! "$@"; do
    ((SECONDS < deadline)) || return 1
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.2
  done
}
deadline=$((SECONDS + 60)) start="$(date +%s.%N)"
# One pixel is under a second of the song; the bar repaints only once it has moved by a chunk
# of some pixels, so the song has played on once the bar stands 4 pixels past the place.
tolerance="4 / $bar_w"
soon share_at_least "$clicked - $tolerance" || fail "the bar did not go to the clicked place ($(bar_share))"
lowest=1 last=0
reached() {
  last="$(bar_share)"
  lowest="$(python3 -c "print(min($lowest, $last))")"
  (($(python3 -c "print(int($last >= $clicked + $tolerance))")))
}
soon reached || fail "the song did not play on from the clicked place ($(bar_share))"
# Heard from the clicked place: four quarter seconds in a row play on from the clicked second
# (a cold start may wait muted for its length first). On a cold start nothing else is heard
# before them; a click while the song plays may let the old place be heard until the seek lands,
# within 2 s.
place="$(python3 -c "print(int($clicked * 240))")"
heard=""
heard_from_place() { # heard_from_place cold|playing
  local rc=0
  heard="$(heard_since "$click_offset")"
  python3 -c "
h = [int(v) for v in '$heard'.split()]
run = next((i for i in range(len(h) - 3) if all($place - 1 <= v <= $place + 60 for v in h[i:i + 4])), None)
before = h[:run] if run is not None else h
wrong = any(v >= 0 for v in before) if '$1' == 'cold' else run is not None and run > 8
raise SystemExit(2 if wrong else 1 if run is None else 0)" || rc=$?
  ((rc != 2)) || fail "after the click ($1) the song was not heard from second $place at once (heard: $heard)"
  return "$rc"
}
if [[ -n "$listen" ]]; then
  deadline=$((SECONDS + 60))
  soon heard_from_place cold || fail "the song was not heard from second $place after the click (heard: $heard)"
fi
seconds() { python3 -c "print(round($1 * 240, 1))"; }
echo "clicked at $(seconds "$clicked") s; $(python3 -c "print(round($(date +%s.%N) - $start, 1))") s later the bar showed" \
  "$(seconds "$last") s; the lowest it showed since the click: $(seconds "$lowest") s; heard since the click," \
  "every quarter second: $heard"
python3 -c "import sys; sys.exit(0 if $lowest >= $clicked - $tolerance else 1)" || fail "the bar went back before the clicked place"
if [[ -n "$listen" ]]; then
  # A second click while the song plays, at a third of the bar: heard from there as well.
  x=$((bar_w / 3))
  clicked="$(python3 -c "print($x / $bar_w)")"
  place="$(python3 -c "print(int($clicked * 240))")"
  click_offset="$(stat -c %s "$work/heard.raw")"
  xdotool mousemove --window "$main" $((bar_x + x)) "$bar_y" click 1
  deadline=$((SECONDS + 60))
  soon heard_from_place playing || fail "a click while the song played was not heard from second $place (heard: $heard)"
  echo "heard since a click at second $place while the song played: $heard"
fi
stop_busy
