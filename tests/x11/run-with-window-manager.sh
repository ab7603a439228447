#!/usr/bin/env bash
# Runs a test program on the X server of $DISPLAY under a window manager, as
# a person's desktop would: only a window manager enforces the size hints
# that make a window fixed in size.
set -euo pipefail

log=$(mktemp)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -f "$log"' EXIT

ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The window manager is ready once it has announced itself on the root
# window; one that gave up at once is started again.
for attempt in 1 2 3; do
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  for _ in $(seq 1 200); do
    ready && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  ready && break
  wm=""
done
if ! ready; then
  echo "the window manager did not start:" >&2
  cat "$log" >&2
  exit 1
fi

"$@"
