#!/usr/bin/env bash
# Runs a test program on the X server of $DISPLAY under a window manager, as
# a person's desktop would: only a window manager enforces the size hints
# that make a window fixed in size.
set -euo pipefail

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { echo "the window manager did not start" >&2; exit 1; }
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "no window manager" >&2; exit 1; }

"$@"
