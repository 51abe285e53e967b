# shellcheck shell=bash
# Sourced by the measuring scripts: a scratch copy of the data tree with an empty log folder in "$scratch", where
# the program runs as from the repository root; on exit a program started in the background ($pid) is stopped and
# the copy removed. The argument names the copy.
scratch="$(mktemp -d "/tmp/ostrel-$1-XXXXXX")"
pid=""
remove_scratch_data_tree() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
    fi
    rm -rf "$scratch"
}
trap remove_scratch_data_tree EXIT
cp -r data "$scratch/data"
mkdir -p "$scratch/log"
