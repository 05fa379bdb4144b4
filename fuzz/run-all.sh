#!/bin/bash
# Builds every fuzz target in one configure and replays each over its corpus;
# given a number of seconds, fuzzes each target that long instead, a few at a
# time (one core each), and sums up the runs and findings per target.
#
#   fuzz/run-all.sh [BUILD-FOLDER [SECONDS [AT-ONCE [TARGET-REGEX]]]]
#
# BUILD-FOLDER defaults to build-fuzz, configured with clang when it is new.
# New inputs go to BUILD-FOLDER/fuzz/corpus/<target>, failing inputs to
# BUILD-FOLDER/fuzz/artifacts/; the committed corpus folders are only read.
set -u
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-0}
atOnce=${3:-4}
only=${4:-.}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTF_FUZZ=ON \
    -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF -DTF_DEBUG_INFO=lines -DTF_UNITY=ON || exit 1
fi
cmake --build "$build" -j3 --target fuzz_targets || exit 1

fuzz="$build/fuzz"
mkdir -p "$fuzz/artifacts" "$fuzz/logs"
touch "$fuzz/logs/.start"
failed=0
running=0
names=()
while read -r name dirs; do
  [ -n "$name" ] || continue
  [[ "$name" =~ $only ]] || continue
  names+=("$name")
  log="$fuzz/logs/$name.log"
  if [ "$seconds" = 0 ]; then
    # shellcheck disable=SC2086
    if "$fuzz/$name" -runs=0 -rss_limit_mb=2048 -timeout=25 -artifact_prefix="$fuzz/artifacts/$name-" \
      $dirs > "$log" 2>&1; then
      echo "$name: corpus replayed"
    else
      echo "$name: FAILED (see $log)"
      failed=1
    fi
    continue
  fi
  mkdir -p "$fuzz/corpus/$name"
  # shellcheck disable=SC2086
  "$fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$fuzz/artifacts/$name-" "$fuzz/corpus/$name" $dirs \
    > "$log" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$atOnce" ]; then
    wait
    running=0
  fi
done < "$fuzz/corpora.txt"
wait

if [ "$seconds" != 0 ]; then
  for name in "${names[@]}"; do
    log="$fuzz/logs/$name.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    found=$(find "$fuzz/artifacts" -name "$name-*" -newer "$fuzz/logs/.start" | wc -l)
    echo "$name: ${runs:-?} runs, $found failing inputs"
    [ "$found" = 0 ] || failed=1
  done
fi
exit "$failed"
