#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs them all. Undefined behaviour ends the test that meets it (by default the sanitizer
# would only print it). Extra arguments go to ctest, e.g. `scripts/asan.sh -R MainWindow`.
set -euo pipefail
cd "$(dirname "$0")/.."
# VELTRIN_JOBS bounds the build's and the run's parallel jobs on a shared machine.
jobs="${VELTRIN_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
build=build-asan
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIN_SANITIZE=address,undefined \
    -DVELTRIN_BUILD_BENCH=OFF "${launcher[@]}"
fi
cmake --build "$build" -j "$jobs"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
