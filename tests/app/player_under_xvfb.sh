#!/usr/bin/env bash
# The internal player of the real program on a cold start (its first song) with every core
# busy: a click on the song's row, on Play and at once at two thirds of the position bar. The
# bar goes to the clicked place and never back, and the song plays on from there. The bar is
# read from the screen; the run prints the position it reached.
source "$(dirname "$0")/xvfb_session.sh"
session_music="$work/home/Music"
mkdir -p "$session_music"
# One song of four minutes.
ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:sample_rate=22050:duration=240 -ac 1 -f wav - |
  lame --quiet -m m -b 32 --tt "Long Song" - "$session_music/long.mp3"
session_start "files found"

busy=()
stop_busy() { for b in "${busy[@]}"; do kill "$b" 2>/dev/null || true; done; }
trap 'stop_busy; session_end' EXIT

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
stop_busy
seconds() { python3 -c "print(round($1 * 240, 1))"; }
echo "clicked at $(seconds "$clicked") s; $(python3 -c "print(round($(date +%s.%N) - $start, 1))") s later the bar showed" \
  "$(seconds "$last") s; the lowest it showed since the click: $(seconds "$lowest") s"
python3 -c "import sys; sys.exit(0 if $lowest >= $clicked - $tolerance else 1)" || fail "the bar went back before the clicked place"
