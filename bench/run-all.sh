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
    # Xvfb picks a free display itself and names it once it accepts clients.
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$displayfile" 2> /dev/null &
    xvfb=$!
    for _ in $(seq 300); do
        [ -s "$displayfile" ] && break
        kill -0 "$xvfb" 2> /dev/null || break
        sleep 0.1
    done
    if [ -s "$displayfile" ]; then
        display=:$(head -n1 "$displayfile")
        echo "== bench_StartupBench (xcb under Xvfb $display)"
        DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/bench_StartupBench" ${BENCH_ARGS:-} || status=1
    else
        echo "== bench_StartupBench under Xvfb: Xvfb did not start" >&2
        status=1
    fi
    kill "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null
    rm -f "$displayfile"
fi
exit $status
