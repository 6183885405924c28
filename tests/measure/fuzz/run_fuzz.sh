#!/usr/bin/env bash
# Builds the stream parsers' and the frame splitter's fuzz targets with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in a build directory of its own and runs
# each for a bounded time. Exits non-zero when a fuzzer finds a fault; the input that shows
# it is left in the fuzz/ folder of the build directory.
#   tests/measure/fuzz/run_fuzz.sh [seconds per target]        (default 60)
# The build directory is build-fuzz/ at the top of the tree, or $VELTRIN_FUZZ_BUILD_DIR.
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${VELTRIN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=(fuzz_packed_decimal fuzz_binary_state fuzz_frame_splitter)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELTRIN_FUZZ=ON -DVELTRIN_BUILD_BENCH=OFF
cmake --build "$build" --target "${targets[@]}"

cd "$build/fuzz"
for target in "${targets[@]}"; do
  # New inputs go to the build's corpus.
  corpus="$build/fuzz/corpus-${target#fuzz_}"
  mkdir -p "$corpus"
  ./"$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"
done
