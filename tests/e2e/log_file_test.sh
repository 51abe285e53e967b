#!/usr/bin/env bash
# The log file names, beside each line's function "Class::method", the source file of that class: start-up of a
# recording and of a benchmark, each line of the form "Level [File.cpp:N, Class::method]: text".
set -u
source "$(dirname "$0")/lib.sh"

# Prints the log lines whose file is not named after the class of their function (or whose function names no class);
# true when there are none.
every_line_names_its_class_file() {
    ! awk '
        match($0, /^(Debug|Info|Warning|Error) \[[^]]*\]: /) {
            site = substr($0, index($0, "[") + 1)
            site = substr(site, 1, index(site, "]") - 1)
            split(site, parts, ", ")
            file = parts[1]
            sub(/\.cpp:[0-9]+$/, "", file)
            class = parts[2]
            if (index(class, "::") == 0 || substr(class, 1, index(class, "::") - 1) != file) {
                print "  " $0
                found = 1
            }
        }
        END { exit found ? 0 : 1 }
    ' "$1"
}

for run in "recording:--record frames --frames 2" "benchmark:--benchmark 0.2 --benchmark-file bench.csv"; do
    name="${run%%:*}"
    read -r -a arguments <<< "${run#*:}"
    echo "== $name"
    fresh_workdir
    run_to_exit --size 160x120 --renderer deferred "${arguments[@]}"
    check "$name: exit code 0" test "$OSTREL_STATUS" -eq 0
    log="$(log_file)"
    check "$name: the window's start-up line names OstrelDemo.cpp" grep -qE \
        '^Info \[OstrelDemo\.cpp:[0-9]+, OstrelDemo::initWindow\]: Initializing application window\.$' "${log:-/dev/null}"
    check "$name: every line names its class's file" every_line_names_its_class_file "${log:-/dev/null}"
done

finish
