#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated control unit on
# 127.0.0.1 and starts the scope beside it, ready to pair over TCP.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"

build=${KORVEX_BUILD_DIR:-$top/build}
bin=$build/bin

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  cat >&2 <<MSG
No display found (DISPLAY is not set), so the scope window cannot open here.
Run it on a desktop, or under a virtual X server:
    xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/run.sh
MSG
  exit 1
fi

pids=()
logs=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanup EXIT

# Starts a simulated unit and waits (at most 10 s) until it says it is ready.
start_sim() {
  local log=$1; shift
  "$bin/korvex-sim" "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    grep -q '^ready' "$log" && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "The simulated unit did not start:" >&2
  cat "$log" >&2
  return 1
}

if [ -x "$bin/korvex-sim" ]; then
  # One simulated unit on TCP, on a free port that goes into the scope's
  # address list and port field, and one on a pseudo-terminal that the
  # scope reaches as COM1.
  start_sim "$logs/tcp" --tcp "${KORVEX_SIM_PORT:-0}" --setup-scope "$bin"
  start_sim "$logs/pty" --pty --com 1 --ports-dir "$bin/ports"
  port=$(awk '/^tcp /{print $3}' "$logs/tcp")
  echo "Simulated control units: COM1 (a pseudo-terminal) and TCP 127.0.0.1:$port."
  echo "Pair with CONNECT (COM1), or choose Interface TCP/IP first; then CONFIRM, and RUN shows live values."
fi
"$bin/korvex-scope"
