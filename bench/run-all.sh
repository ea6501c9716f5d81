#!/bin/bash
# Runs every benchmark of the build folder ($1, default build), one after another. The start-up
# comparison runs offscreen and, when Xvfb is installed, once more under a private X server.
# BENCH_ARGS adds Google Benchmark flags (e.g. --benchmark_min_time=0.5).
set -u
build=${1:-build}
status=0
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for bench in "$build"/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench") ($QT_QPA_PLATFORM)"
    "$bench" ${BENCH_ARGS:-} || status=1
done
if command -v Xvfb > /dev/null && [ -x "$build/bench/bench_StartupBench" ]; then
    display=${BENCH_DISPLAY:-:$((90 + RANDOM % 100))}
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    sleep 1
    echo "== bench_StartupBench (xcb under Xvfb $display)"
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/bench_StartupBench" ${BENCH_ARGS:-} || status=1
    kill "$xvfb"
fi
exit $status
