#!/usr/bin/env bash
# The window under a window manager (openbox): an iconified window sleeps until it is shown again, F11 fills the
# screen and returns to the window's own size, V switches vsync.
set -u
source "$(dirname "$0")/lib.sh"

openbox > /dev/null 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; cleanup' EXIT

# The manager announces itself on the root window once it manages windows; xprop -spy prints the root window's
# properties now and at every change (the property's name exists only once it is set, so all are watched), and the
# wait ends as soon as it is there, or after a minute.
wm_ready() {
    grep -q -m 1 '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' < <(timeout 60 xprop -root -spy 2>&1)
}

# CPU time the program used, in clock ticks (user and system).
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$OSTREL_PID/stat"
}

check "openbox manages windows" wm_ready
fresh_workdir
use_static_scene 640 480
start_ostrel

echo "== an iconified window sleeps"
mark_console
xdotool windowminimize "$OSTREL_WINDOW"
check "drawing pauses" wait_for_new_line "Debug: Window out of sight, drawing paused."
before=$(cpu_ticks)
# A measuring interval, not a wait for a condition: five seconds at 100 ticks per second.
sleep 5
used=$(($(cpu_ticks) - before))
check "asleep it used $used of 500 ticks, under 2 % of a core" test "$used" -lt 10
mark_console
xdotool windowactivate "$OSTREL_WINDOW" 2>/dev/null || xdotool windowmap "$OSTREL_WINDOW"
check "shown again, it draws" wait_for_new_line "Debug: Window in sight, drawing resumed."
check "and takes keys" press_and_wait V "Debug: Vsync off."

echo "== key 2 shows the timing page"
f12_shot "$WORK_DIR/without-page.png"
check "2 shows the page" press_and_wait 2 "Debug: Timing page shown."
f12_shot "$WORK_DIR/with-page.png"
strip_of "$WORK_DIR/without-page.png" northwest 50%x30% "$WORK_DIR/without-page-corner.png"
strip_of "$WORK_DIR/with-page.png" northwest 50%x30% "$WORK_DIR/with-page-corner.png"
check "the upper left shows the pass times" \
    images_differ "$WORK_DIR/without-page-corner.png" "$WORK_DIR/with-page-corner.png" 1000

echo "== F11 fills the screen and gives the window its size back"
# F11 is a hot key: the second press waits out its cooldown, or a slow frame would swallow it.
check "full screen" press_and_wait F11 "Debug: Full screen."
check "the framebuffer fills the screen" wait_for_new_line "Debug: Framebuffer resized to 1280 x 1024."
check "windowed" press_and_wait F11 "Debug: Windowed."
check "at the size it had" wait_for_new_line "Debug: Framebuffer resized to 640 x 480."

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no errors logged" no_errors_logged
finish
