#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build (see `make fuzz`) for a bounded time each, from its
# seed corpus, then names the targets that found something. An input that crashed, hung or ran
# out of memory is written to fuzz/regressions/<target>/, where ctest replays it from then on:
# commit it with the fix.
#   usage: scripts/fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory}
seconds=${2:?seconds per target}

# Targets that write files (preferences, templates) run far faster on a memory file system.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

passed=0
failed=()
for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=${binary##*/fuzz_}
  work="$build/fuzz-work/$name"
  regressions="fuzz/regressions/$name"
  mkdir -p "$work" "$regressions"
  log="$build/fuzz-work/$name.log"
  # New inputs go to the first folder (the build's), the seeds are read-only; one job, since CI
  # may have two cores. Slow inputs (-timeout) count as failures.
  if QT_QPA_PLATFORM=offscreen "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$regressions/" -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s)"
    passed=$((passed + 1))
  else
    echo "fuzz: $name FAILED; the end of its log ($log):"
    tail -n 40 "$log"
    echo "fuzz: $name: the input is kept in $regressions/"
    failed+=("$name")
  fi
done
if [ $((passed + ${#failed[@]})) -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz" >&2
  exit 1
fi
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: ${#failed[@]} of $((passed + ${#failed[@]})) targets failed: ${failed[*]}" >&2; exit 1; }
echo "fuzz: all $passed targets ran clean"
