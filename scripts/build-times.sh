#!/usr/bin/env bash
# Where a build's time goes, from Ninja's own log: the total time of all steps
# (compiles and links run one thread each, so this is the build's CPU time on an
# idle machine), its split by kind, and the costliest steps.
#   scripts/build-times.sh [build-dir-or-.ninja_log] [count]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log=${1:-${TF_BUILD_DIR:-$root/build}}
[ -d "$log" ] && log=$log/.ninja_log
count=${2:-20}
if [ ! -f "$log" ]; then
  echo "no Ninja log at $log" >&2
  exit 2
fi

steps=$(mktemp)
trap 'rm -f "$steps"' EXIT

# Each output's last entry counts (a rebuilt step replaces its earlier time);
# the outputs of one command share start, end and hash and count once.
awk -v steps="$steps" '
  /^#/ { next }
  NF >= 5 { last[$4] = $1 " " $2 " " $5 }
  END {
    for (out in last) {
      split(last[out], f, " ")
      key = f[1] " " f[2] " " f[3]
      if (key in seen) continue
      seen[key] = 1
      ms = f[2] - f[1]
      if (f[1] < first || first == "") first = f[1]
      if (f[2] > end) end = f[2]
      kind = "other"
      if (out ~ /\.o$/) {
        if (out ~ /^bench\// || out ~ /\/bench\//) kind = "benchmark compiles"
        else if (out ~ /_tests\.dir\/|\/tests\//) kind = "test compiles"
        else kind = "product compiles"
      } else if (out ~ /\.gch$|\.pch$/) kind = "precompiled headers"
      else if (out ~ /\.(a|so)(\.[0-9.]+)?$|(^|\/)(bin|tests|bench|fuzz)\//) kind = "links"
      total += ms; bykind[kind] += ms; nkind[kind]++; nsteps++
      printf "%d\t%s\n", ms, out > steps
    }
    printf "steps: %d, total step time: %.1f min, wall span: %.1f min\n", nsteps, total / 60000, (end - first) / 60000
    for (k in bykind)
      printf "  %-20s %5d steps %7.1f min %5.1f %%\n", k, nkind[k], bykind[k] / 60000, 100 * bykind[k] / total
  }' "$log"
echo "costliest $count steps (s):"
sort -rn "$steps" | head -n "$count" | awk -F'\t' '{ printf "  %6.1f  %s\n", $1 / 1000, $2 }'
