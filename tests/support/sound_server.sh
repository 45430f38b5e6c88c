#!/usr/bin/env bash
# A private sound server for the tests that listen: PulseAudio with one null sink named
# "tunaris", whose monitor "tunaris.monitor" records what is played. Everything it keeps is
# in FOLDER (an empty folder of the test's own); programs reach it with
# PULSE_SERVER=unix:FOLDER/pulse.sock.
#
# Usage: sound_server.sh FOLDER, with its standard input a pipe whose write end the test
# holds. The script returns once FOLDER/ready or FOLDER/failed (the reason) is written. The
# server lives while the pipe is open: once the test closes it, ends or is killed, the
# server ends and FOLDER goes.
set -uo pipefail
dir="$1"
exec 3<&0 < /dev/null

fail() {
  echo "$*" > "$dir/failed.new" && mv "$dir/failed.new" "$dir/failed"
  exit 1
}
command -v pulseaudio > /dev/null && command -v pactl > /dev/null && command -v parec > /dev/null ||
  fail "pulseaudio and pulseaudio-utils are not installed"
mkdir -p "$dir/run" "$dir/home" || fail "cannot make folders in $dir"
chmod 700 "$dir/run"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run/pulse" PULSE_STATE_PATH="$dir/state"
export PULSE_SERVER="unix:$dir/pulse.sock"
unset DBUS_SESSION_BUS_ADDRESS

# The keeper outlives this script (its parent goes at once, so a kill of the test's process
# tree does not reach it before its work is done): it starts the server, reads the pipe until
# the test's end closes it, then ends the server and removes the folder.
(
  # No configuration file and no shared memory: nothing lands outside the folder. Running
  # as root it needs --system=false and no exit when idle.
  pulseaudio -n -F /dev/null --daemonize=no --system=false --use-pid-file=false --exit-idle-time=-1 \
    --disallow-exit --disable-shm=yes --log-target=file:"$dir/server.log" \
    --load="module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1" \
    --load="module-null-sink sink_name=tunaris rate=22050 channels=1" &
  server=$!
  echo "$server" > "$dir/server.pid"
  cat <&3 > /dev/null
  kill "$server" 2> /dev/null
  wait "$server"
  rm -rf "$dir"
) &
exec 3<&-

for _ in $(seq 600); do
  if PULSE_SERVER="unix:$dir/pulse.sock" timeout 10 pactl info > /dev/null 2>&1; then
    : > "$dir/ready"
    exit 0
  fi
  server="$(cat "$dir/server.pid" 2> /dev/null)"
  if [[ -n "$server" ]] && ! kill -0 "$server" 2> /dev/null; then
    fail "the sound server did not start: $(tail -n 3 "$dir/server.log" 2> /dev/null | tr '\n' ' ')"
  fi
  sleep 0.1
done
fail "the sound server did not answer within a minute"
