#!/usr/bin/env bash
# scripts/xvfb.sh ends only the server it started in the same run, and keeps
# its records outside the folder it is given.
set -uo pipefail
script=$(cd "$(dirname "$0")/.." && pwd)/xvfb.sh
work=$(mktemp -d)
bystander=
trap '[ -n "$bystander" ] && kill "$bystander" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Somebody else's server (an Xvfb when there is one: the name alone proves nothing).
if command -v Xvfb >/dev/null 2>&1; then
  Xvfb -displayfd 3 -nolisten tcp 3>"$work/bystander-display" </dev/null >/dev/null 2>&1 &
else
  sleep 300 &
fi
bystander=$!

# Records of the script's earlier form naming another process: start drops
# them without ending it.
mkdir "$work/old"
echo "$bystander" >"$work/old/pid"
echo ":99" >"$work/old/display"
TMPDIR=$work bash "$script" start "$work/old" >/dev/null 2>&1
kill -0 "$bystander" 2>/dev/null || fail "start ended a process named by an earlier run"
TMPDIR=$work bash "$script" stop "$work/old" >/dev/null 2>&1
kill -0 "$bystander" 2>/dev/null || fail "stop ended a process it did not start"

# A run folder whose record names another process (as after a reused id).
mkdir "$work/run"
touch "$work/run/.tessaform-xvfb"
echo "$bystander" >"$work/run/pid"
echo 1 >"$work/run/since"
ln -s "$work/run" "$work/link"
bash "$script" stop "$work/link" >/dev/null 2>&1
kill -0 "$bystander" 2>/dev/null || fail "stop ended a process whose start time differs"
bash "$script" start "$work/link" >/dev/null 2>&1
kill -0 "$bystander" 2>/dev/null || fail "start ended the process of an earlier link"
bash "$script" stop "$work/link" >/dev/null 2>&1

# Another folder given as STATE is never written into.
mkdir "$work/mine" && echo keep >"$work/mine/notes"
if bash "$script" start "$work/mine" >/dev/null 2>&1; then
  fail "start took a folder that is not its own"
fi
[ "$(cat "$work/mine/notes")" = keep ] || fail "start changed a folder that is not its own"

if command -v Xvfb >/dev/null 2>&1; then
  TMPDIR=$work bash "$script" start "$work/x" >/dev/null || fail "start failed"
  [ -L "$work/x" ] || fail "STATE is not a link to the run's folder"
  pid=$(cat "$work/x/pid" 2>/dev/null)
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || fail "no Xvfb recorded"
  case "$(readlink "$work/x")" in "$work"/tessaform-xvfb.*) ;; *) fail "records not in a folder of this run" ;; esac
  bash "$script" stop "$work/x" >/dev/null
  sleep 0.2
  [ -e "/proc/$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && fail "stop left its own server running"
  [ -e "$work/x" ] && fail "stop left its link"
fi

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
