#!/bin/sh
# The README's fuzz command on a fresh checkout: PROGRAM fuzz/run-<name>/ fuzz/corpus-<name>/
# from the top folder, where no run- folder exists yet. The run makes that folder, leaves
# the seeds as they are and removes its scratch folder when it ends. With extra flags that
# make the run fail on an input (say -malloc_limit_mb=1), the failing input is kept in the
# run folder, not in the current one, and the scratch folder goes all the same.
# Usage: readme_command.sh PROGRAM SOURCE_DIR [FLAG...]
set -eu
program=$1
source=$2
shift 2
exe=$(basename "$program")
name=${exe#fuzz_}
name=${name%_fuzz}

top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
mkdir -p "$top/build-fuzz/fuzz" "$top/fuzz" "$top/shm"
ln -s "$program" "$top/build-fuzz/fuzz/$exe"
cp -r "$source/fuzz/corpus-$name" "$top/fuzz/"
cd "$top"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The scratch folder is removed by a process of its own once the program has ended.
scratchGone() {
    for _ in $(seq 50); do
        [ -z "$(ls -A shm)" ] && return 0
        sleep 0.1
    done
    fail "scratch folder left behind: $(ls shm)"
}

status=0
TUNARIS_FUZZ_DIR="$top/shm" "build-fuzz/fuzz/$exe" fuzz/run-$name/ fuzz/corpus-$name/ -runs=300 "$@" \
    >run.log 2>&1 || status=$?
[ -d "fuzz/run-$name" ] || { cat run.log; fail "no run folder"; }
diff -r "$source/fuzz/corpus-$name" "fuzz/corpus-$name" || fail "the seeds changed"
scratchGone
if [ $# -eq 0 ]; then
    [ $status -eq 0 ] || { cat run.log; fail "the run ended with $status"; }
else
    [ $status -ne 0 ] || { cat run.log; fail "the run with $* did not fail"; }
    ls fuzz/run-$name/ | grep -q -e '^crash-' -e '^oom-' -e '^leak-' -e '^timeout-' \
        || { cat run.log; fail "no failing input in the run folder"; }
    ! ls | grep -q -e '^crash-' -e '^oom-' -e '^leak-' -e '^timeout-' || fail "a failing input in the current folder"
fi
echo "ok: $exe"
