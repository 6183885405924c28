#!/usr/bin/env bash
# Builds the formula evaluator's fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build directory of its own and runs it for a bounded
# time. Exits non-zero when the fuzzer finds a fault; the input that shows it is left in
# the fuzz/ folder of the build directory.
#   tests/processing/fuzz/run_fuzz.sh [seconds]        (default 300)
# The build directory is build-fuzz/ at the top of the tree, or $VELTRIN_FUZZ_BUILD_DIR.
set -euo pipefail

seconds="${1:-300}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${VELTRIN_FUZZ_BUILD_DIR:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELTRIN_FUZZ=ON -DVELTRIN_BUILD_BENCH=OFF
cmake --build "$build" --target fuzz_formula

# New inputs go to the build's corpus; the committed seeds are read only.
corpus="$build/fuzz/corpus-formula"
mkdir -p "$corpus"
cd "$build/fuzz"
./fuzz_formula -max_total_time="$seconds" -max_len=4096 -dict="$here/formula.dict" \
  -print_final_stats=1 "$corpus" "$here/corpus"
