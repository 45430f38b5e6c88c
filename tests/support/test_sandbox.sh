#!/usr/bin/env bash
# Runs one test (the command line given) with a folder of its own: TMPDIR and XDG_RUNTIME_DIR
# point into it, so the work folders, sockets and runtime files of the test and of the
# programs it starts (the program, a browser, the sound client) go with it instead of
# piling up in /tmp. CTest ends a test at its time limit by killing its whole process tree,
# which no trap sees: a watcher outside that tree clears up after it, as this script does
# after a test that ended by itself.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Ends the processes that carry this run's mark and left the tree, removes what an X server
# of the run could not remove itself, and the folder.
sandbox_clear() { # sandbox_clear FOLDER
  local box="$1" p pids=() n
  for p in $(grep -lzx "TUNARIS_TEST_BOX=$box" /proc/[0-9]*/environ 2>/dev/null); do
    p="${p#/proc/}"
    pids+=("${p%/environ}")
  done
  if ((${#pids[@]})); then
    kill -TERM "${pids[@]}" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "${pids[@]}" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null
  fi
  # An X server killed with the test leaves its socket file /tmp/.X11-unix/X<n> (its
  # abstract socket, which picks the display, goes with the process).
  if [[ -f "$box/x-displays" ]]; then
    while read -r n; do
      grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix || rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
    done < "$box/x-displays"
  fi
  # A test may have taken permissions away inside; root removes the tree regardless, others
  # need them back first.
  chmod -R u+rwx "$box" 2>/dev/null
  rm -rf "$box"
}

if [[ "${1:-}" == --watch ]]; then
  # The watcher: its standard input is a pipe whose other end only the runner below holds;
  # it reads end of file once the runner is gone, however it ended. A runner that ended by
  # itself has cleared up already.
  while read -r _; do :; done
  [[ -d "$2" ]] && sandbox_clear "$2"
  exit 0
fi

box="$(mktemp -d "${TMPDIR:-/tmp}/tunaris-test-run-XXXXXX")" || exit 1
# The test may hand its temporary folders to a child dropped to another user.
chmod 755 "$box"
mkdir -m 1777 "$box/tmp"
mkdir -m 700 "$box/run"
# setsid -f forks, so the watcher is nobody's child in the test's tree.
exec {watch}> >(exec setsid -f "$here/test_sandbox.sh" --watch "$box" > /dev/null 2>&1)
export TUNARIS_TEST_BOX="$box" TMPDIR="$box/tmp" XDG_RUNTIME_DIR="$box/run"
# The player's sound goes to no JACK sink: without a JACK server the sink still leaves its
# database in /dev/shm (jack_db-<uid>), whatever the folders above.
export GST_PLUGIN_FEATURE_RANK="${GST_PLUGIN_FEATURE_RANK:+$GST_PLUGIN_FEATURE_RANK,}jackaudiosink:NONE"
"$@" {watch}>&-
status=$?
unset TUNARIS_TEST_BOX
sandbox_clear "$box"
exit "$status"
