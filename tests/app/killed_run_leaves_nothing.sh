#!/usr/bin/env bash
# A test killed at its time limit leaves nothing behind. CTest kills the test's whole process
# tree with SIGKILL, as done here to a run in the test sandbox that holds a virtual display,
# a work folder and a busy loop that left the tree; the sandbox's watcher must then end the
# loop, remove the display's socket file and the run's folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
base="$(mktemp -d)"
runner=""
trap '[[ -z "$runner" ]] || kill -KILL "$runner" 2>/dev/null || true; rm -rf "$base"' EXIT

cat > "$base/killed.sh" <<'RUN'
set -euo pipefail
source "$1/xvfb_display.sh"
work="$(mktemp -d)"
xvfb_display_start "$work"
setsid -f sh -c 'while :; do :; done' < /dev/null > /dev/null 2>&1
echo "${DISPLAY#:} $TUNARIS_TEST_BOX" > "$2/started"
sleep 600
RUN
TMPDIR="$base" "$here/../support/test_sandbox.sh" bash "$base/killed.sh" "$here" "$base" &
runner=$!

# A loaded machine may take many seconds for a step: wait with a deadline of a minute.
poll() { # poll COMMAND...
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
poll test -s "$base/started" || { echo "the run did not start"; exit 1; }
read -r display box < "$base/started"

kill_tree() { # kill_tree PID: stops the process, then its children, then kills it
  local child
  kill -STOP "$1" 2>/dev/null || return 0
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill -KILL "$1" 2>/dev/null || true
}
kill_tree "$runner"
wait "$runner" 2>/dev/null || true
runner=""

marked() { grep -lzx "TUNARIS_TEST_BOX=$box" /proc/[0-9]*/environ 2>/dev/null | grep -q .; }
poll test ! -e "$box" || { echo "the run's folder stayed: $box"; exit 1; }
poll eval '! marked' || { echo "a process of the run stayed"; exit 1; }
# The number may already serve another run's display, which listens on it.
if [[ -e "/tmp/.X11-unix/X$display" ]] && ! grep -q " @/tmp/.X11-unix/X$display\$" /proc/net/unix; then
  echo "the socket file of display :$display stayed"
  exit 1
fi
echo "nothing left of the killed run (display :$display)"
