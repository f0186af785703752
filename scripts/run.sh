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

sim_pid=""
if [ -x "$bin/korvex-sim" ]; then
  port=${KORVEX_SIM_PORT:-50000}
  "$bin/korvex-sim" --tcp "$port" --setup-scope "$bin" &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
  echo "Simulated control unit on 127.0.0.1:$port"
fi
"$bin/korvex-scope"
