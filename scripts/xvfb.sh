#!/usr/bin/env bash
# The X server of the tests that need a display (CTest's fixture "xvfb"):
#   xvfb.sh start STATE   starts Xvfb on a free display. Its records go into a
#                         new folder of this run under $TMPDIR (else /tmp);
#                         STATE becomes a link to it: STATE/display holds the
#                         display name, STATE/pid the server's process id.
#   xvfb.sh stop STATE    ends that server and removes the folder
# Only a server that this script started is ever ended: stop checks that the
# recorded process is still that Xvfb (same start time, same user). A server
# left by an interrupted run is left alone.
# Without Xvfb installed, start says so and those tests skip (under CI it fails).
set -euo pipefail
action=${1:-}
state=${2:-}
if [ -z "$state" ] || { [ "$action" != start ] && [ "$action" != stop ]; }; then
  echo "usage: $0 start|stop STATE" >&2
  exit 2
fi

# The process's start time in clock ticks since boot (field 22 of its stat;
# the name in field 2 may hold blanks, so count from the closing parenthesis).
started_at() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

ours() {
  local pid=$1 since=$2
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || return 1
  [ "$(stat -c %u "/proc/$pid" 2>/dev/null)" = "$(id -u)" ] || return 1
  [ "$(started_at "$pid")" = "$since" ]
}

stop_server() {
  local folder=$1 pid since
  [ -f "$folder/pid" ] && [ -f "$folder/since" ] || return 0
  pid=$(cat "$folder/pid")
  since=$(cat "$folder/since")
  rm -f "$folder/pid" "$folder/since" "$folder/display"
  ours "$pid" "$since" || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    ours "$pid" "$since" || return 0
    sleep 0.1
  done
  ours "$pid" "$since" && kill -9 "$pid" 2>/dev/null || true
}

# The run folder STATE links to, if it is one of ours.
run_folder() {
  [ -L "$state" ] || return 1
  local target
  target=$(readlink "$state")
  [ -d "$target" ] && [ -f "$target/.tessaform-xvfb" ] || return 1
  echo "$target"
}

if [ "$action" = stop ]; then
  if folder=$(run_folder); then
    stop_server "$folder"
    rm -rf "$folder"
    rm -f "$state"
  fi
  echo "Xvfb stopped"
  exit 0
fi

# A link from an earlier run is replaced; its server, if any, is not ours.
if [ -L "$state" ]; then
  rm -f "$state"
elif [ -d "$state" ] && [ -z "$(find "$state" -mindepth 1 -maxdepth 1 \
       ! -name display ! -name pid ! -name log ! -name displayfd)" ]; then
  # The records of this script's earlier form: dropped, the server is not ended.
  rm -f "$state/display" "$state/pid" "$state/log" "$state/displayfd"
  rmdir "$state"
elif [ -e "$state" ]; then
  echo "$state exists and is not a link of this script: give another STATE" >&2
  exit 2
fi
mkdir -p "$(dirname "$state")"
if ! command -v Xvfb >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "Xvfb is not installed (Debian package xvfb): the tests that need a display cannot run" >&2
    exit 1
  fi
  echo "Xvfb is not installed (Debian package xvfb): the tests that need a display skip"
  exit 0
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/tessaform-xvfb.XXXXXX")
touch "$folder/.tessaform-xvfb"
ln -s "$folder" "$state"
# Xvfb writes the display number it chose to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$folder/displayfd" </dev/null >"$folder/log" 2>&1 &
pid=$!
echo "$pid" >"$folder/pid"
started_at "$pid" >"$folder/since" || true
for _ in $(seq 200); do
  if [ -s "$folder/displayfd" ]; then
    echo ":$(head -n 1 "$folder/displayfd" | tr -d '[:space:]')" >"$folder/display"
    echo "Xvfb on $(cat "$folder/display") (process $pid)"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "Xvfb did not start:" >&2
cat "$folder/log" >&2 || true
stop_server "$folder"
exit 1
