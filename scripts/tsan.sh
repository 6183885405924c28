#!/usr/bin/env bash
# Builds the core tests with ThreadSanitizer in build-tsan/ and runs the tests whose threads
# race by design: BLE notifications during a stop, a stop during a pending HID read, the
# measurement threads' queues. Extra arguments replace the test filter.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIN_SANITIZE=thread \
    -DVELTRIN_BUILD_BENCH=OFF
fi
cmake --build "$build" --target test_core -j "$(nproc)"
filter="${1:-BleMeasure.*:BleTransport.*:HidMeasure.*:HidFixture.*}"
# Qt's own locks are not instrumented: races inside Qt's event queue are not ours to report.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
cd "$build"
QT_QPA_PLATFORM=offscreen ./tests/test_core --gtest_filter="$filter"
