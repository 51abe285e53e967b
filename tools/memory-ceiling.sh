#!/usr/bin/env bash
# Runs a command under a ceiling on its resident memory, so that a run which grows without bound fails instead of
# taking the machine down: the process is polled every 20 ms and killed once it holds more than the ceiling.
# Usage: memory-ceiling.sh MEGABYTES COMMAND [ARGUMENT]...
# Exits with the command's code, or 137 after a kill at the ceiling. Prints the peak resident memory seen on
# standard error ("memory-ceiling: peak N MB ...") for the record.
set -u
ceiling_kb=$(($1 * 1024))
shift
"$@" &
pid=$!
trap 'kill -TERM "$pid" 2> /dev/null' TERM INT
peak_kb=0
exceeded=0
while kill -0 "$pid" 2> /dev/null; do
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2> /dev/null)
    if [ -n "$peak" ] && [ "$peak" -gt "$peak_kb" ]; then
        peak_kb=$peak
    fi
    if [ "$peak_kb" -gt "$ceiling_kb" ]; then
        exceeded=1
        kill -KILL "$pid" 2> /dev/null
        break
    fi
    sleep 0.02
done
wait "$pid"
status=$?
if [ "$exceeded" -eq 1 ]; then
    echo "memory-ceiling: $1 held more than $((ceiling_kb / 1024)) MB and was stopped" >&2
    exit 137
fi
echo "memory-ceiling: peak $((peak_kb / 1024)) MB of at most $((ceiling_kb / 1024)) MB: $*" >&2
exit "$status"
