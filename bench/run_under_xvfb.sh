#!/bin/sh
# Runs RUN mode of the whole program with its windows on a real X server
# (Xvfb, through xvfb-run) against a simulated unit on a pseudo-terminal
# paced at 115200 8N1, and prints the frame rate against the line limit and
# a bare client, and the program's CPU share (bench_run's part 2).
#
# Usage: bench/run_under_xvfb.sh [build folder, default build] [round seconds, default 2] [rounds, default 5]
set -eu
build=${1:-build}
seconds=${2:-2}
rounds=${3:-5}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$build/bin/bench_run" "$seconds" "$rounds" 2
