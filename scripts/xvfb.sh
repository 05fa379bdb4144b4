#!/usr/bin/env bash
# The X server of the tests that need a display (CTest's fixture "xvfb"):
#   xvfb.sh start STATE   starts Xvfb on a free display; writes its display
#                         name to STATE/display and its process id to STATE/pid
#   xvfb.sh stop STATE    ends that process by its id
# Without Xvfb installed, start says so and those tests skip (under CI it fails).
set -euo pipefail
action=${1:-}
state=${2:-}
if [ -z "$state" ] || { [ "$action" != start ] && [ "$action" != stop ]; }; then
  echo "usage: $0 start|stop STATE_FOLDER" >&2
  exit 2
fi

stop_server() {
  [ -f "$state/pid" ] || return 0
  local pid
  pid=$(cat "$state/pid")
  rm -f "$state/pid" "$state/display"
  # Only the server this script started: the id must still name an Xvfb.
  if [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || return 0
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

if [ "$action" = stop ]; then
  stop_server
  echo "Xvfb stopped"
  exit 0
fi

mkdir -p "$state"
stop_server # one left by an interrupted run
rm -f "$state/displayfd"
if ! command -v Xvfb >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "Xvfb is not installed (Debian package xvfb): the tests that need a display cannot run" >&2
    exit 1
  fi
  echo "Xvfb is not installed (Debian package xvfb): the tests that need a display skip"
  exit 0
fi
# Xvfb writes the display number it chose to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$state/displayfd" </dev/null >"$state/log" 2>&1 &
pid=$!
echo "$pid" >"$state/pid"
for _ in $(seq 200); do
  if [ -s "$state/displayfd" ]; then
    echo ":$(head -n 1 "$state/displayfd" | tr -d '[:space:]')" >"$state/display"
    echo "Xvfb on $(cat "$state/display") (process $pid)"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "Xvfb did not start:" >&2
cat "$state/log" >&2 || true
stop_server
exit 1
