#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the unit
# and integration tests (offscreen, against the simulated control unit), the
# replay of the fuzz corpora, and a short libFuzzer run of every fuzz target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"

build=${KORVEX_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "${KORVEX_JOBS:-$(nproc)}"

# Short fuzz runs with clang: new inputs go to a scratch folder, never into
# the committed corpora.
fuzz_seconds=${KORVEX_FUZZ_SECONDS:-30}
if ((fuzz_seconds > 0)); then
  fbuild=${build}-fuzz
  CC=clang CXX=clang++ cmake -S "$top" -B "$fbuild" -G Ninja -DKORVEX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fbuild" -j "${KORVEX_JOBS:-$(nproc)}"
  for f in "$fbuild"/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f"); name=${name#fuzz_}
    scratch=$(mktemp -d)
    echo "fuzzing $name for ${fuzz_seconds}s"
    "$f" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$scratch" "$top/tests/fuzz/corpus_$name" 2>&1 | tail -n 3
    rm -rf "$scratch"
  done
fi
echo "All tests passed."
