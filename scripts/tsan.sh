#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs them, every folder's: BLE
# notifications during a stop, a stop during a pending HID read, the measurement threads'
# queues, the device detector and the main window's device search, the emulator's
# pseudo-terminal threads, the settings store and the multi-reader lock under several
# threads. Extra arguments go to ctest, e.g. `scripts/tsan.sh -R 'BleMeasure|HidMeasure'`.
set -euo pipefail
cd "$(dirname "$0")/.."
# VELTRIN_JOBS bounds the build's and the run's parallel jobs on a shared machine. The run
# takes half the cores by default: the sanitizer slows every program several times, and with
# a test on every core the emulated devices behind the end-to-end tests miss the time-outs
# the program allows a sensor.
jobs="${VELTRIN_JOBS:-$(nproc)}"
run_jobs="${VELTRIN_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
build=build-tsan
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIN_SANITIZE=thread \
    -DVELTRIN_BUILD_BENCH=OFF "${launcher[@]}"
fi
cmake --build "$build" -j "$jobs"
# Qt and the system libraries are not built with ThreadSanitizer: the interceptors report
# only what our own (instrumented) code does, and the suppressions cover Qt's event queue.
# (Per-library "called_from_lib" suppressions would abort the run as soon as a test unloads
# such a library, as the BLE binding test does with Qt Bluetooth.)
# die_after_fork=0: tests start helper programs (QProcess forks, then execs at once).
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 ignore_noninstrumented_modules=1 suppressions=$PWD/scripts/tsan.supp"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$run_jobs" "$@"
