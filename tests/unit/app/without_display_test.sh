#!/usr/bin/env bash
# The client with no display and no driver asked for: it must leave at once
# with a failure and a message that says what is missing, not run unseen.
# Usage: without_display_test.sh <vorhast>
set -uo pipefail
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" --frames 10 2>&1)"
status=$?
echo "$out"
if [ "$status" -eq 0 ]; then
  echo "FAIL: the client ran without a display"
  exit 1
fi
if ! grep -q "no display" <<<"$out" || ! grep -q "SDL_VIDEODRIVER=offscreen" <<<"$out"; then
  echo "FAIL: the message does not say that there is no display and how to run without one"
  exit 1
fi
