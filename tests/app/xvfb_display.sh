# Sourced by the runs on a virtual X display: a display of the run's own that goes with it.
# Xvfb picks a free display number itself (-displayfd: the first whose socket it can bind),
# so runs side by side, or another program's display, never race it for one; DISPLAY is set
# once the display answers. A run killed at its time limit takes Xvfb with it, and the test
# sandbox (tests/support/test_sandbox.sh) removes the socket file it left.
# Usage: xvfb_display_start FOLDER [XVFB OPTION...]; xvfb_display_end.
xvfb_pid=""

xvfb_display_start() { # xvfb_display_start FOLDER [XVFB OPTION...]
  local folder="$1" number=""
  shift
  # -noreset: the wait below connects and leaves; a server that resets once its last client
  # has gone may turn away the program that connects next.
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3> "$folder/xvfb.display" > "$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # A loaded machine may take many seconds: wait for each step with a deadline of a minute.
  for _ in $(seq 300); do
    number="$(cat "$folder/xvfb.display")"
    [[ -n "$number" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.2
  done
  [[ -n "$number" ]] || { echo "Xvfb gave no display:" >&2; cat "$folder/xvfb.log" >&2; return 1; }
  [[ -z "${TUNARIS_TEST_BOX:-}" ]] || echo "$number" >> "$TUNARIS_TEST_BOX/x-displays"
  export DISPLAY=":$number"
  for _ in $(seq 300); do
    xdotool getdisplaygeometry > /dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.2
  done
  echo "display $DISPLAY does not answer:" >&2
  cat "$folder/xvfb.log" >&2
  return 1
}

# Ends Xvfb and waits for it: it removes its socket on the way.
xvfb_display_end() {
  [[ -n "$xvfb_pid" ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
