#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the unit
# and integration tests (offscreen, against the simulated control unit) and
# the replay of the fuzz corpora, then the same suite again under ASan and
# UBSan with leak checking, and a short libFuzzer run of every fuzz target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"

build=${KORVEX_BUILD_DIR:-$top/build}
jobs=${KORVEX_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer with
# leak checking, in a build folder of its own (KORVEX_SANITIZE=0 skips it).
if [ "${KORVEX_SANITIZE:-1}" != 0 ]; then
  sbuild=${build}-asan
  # -O1 with line tables only: enough for the sanitizers' reports, and
  # quicker to compile than full debug information.
  cmake -S "$top" -B "$sbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DKORVEX_SANITIZE=ON \
    -DKORVEX_BENCH=OFF >/dev/null
  cmake --build "$sbuild" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sbuild" --output-on-failure -j "$jobs"
fi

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
    corpus=$top/tests/fuzz/corpus_$name
    [ -d "$corpus" ] || corpus=$top/tests/fuzz/corpus_${name%%_*} # a round trip shares its reader's corpus
    flags=()
    [ -f "$top/tests/fuzz/$name.flags" ] && read -ra flags <"$top/tests/fuzz/$name.flags"
    scratch=$(mktemp -d)
    echo "fuzzing $name for ${fuzz_seconds}s ${flags[*]}"
    "$f" "${flags[@]}" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$scratch" "$corpus" 2>&1 | tail -n 3
    rm -rf "$scratch"
  done
fi
echo "All tests passed."
