#!/usr/bin/env bash
# Configures and builds the program, the simulator, the tests and the
# benchmarks into build/ (or $KORVEX_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEX_BUILD_DIR:-$top/build}
jobs=${KORVEX_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
