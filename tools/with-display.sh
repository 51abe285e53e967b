#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb, 1280x1024, 24 bits) and stops the display afterwards;
# exits with the command's status. The server picks a free display number itself and reports it once it accepts
# connections (-displayfd), so several of these can start at the same moment, which `xvfb-run -a` cannot do
# safely; and tests that send keys to the focused window never share a display with other such tests.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: tools/with-display.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }

scratch="$(mktemp -d /tmp/ostrel-display-XXXXXX)"
server=""
stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap stop_server EXIT

# Reading the pipe blocks until the server writes its display number, or ends empty when the server fails. Without
# -noreset the server resets itself whenever its last client disconnects and drops the connections that come
# meanwhile, so a program started as the previous one ends would now and then fail to open the display.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$scratch/display" 2> "$scratch/server.log" &
server=$!
if ! read -r number < "$scratch/display"; then
    echo "with-display: Xvfb did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
