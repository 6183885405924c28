#!/usr/bin/env bash
# Installs what is missing, builds, and starts Veltrin from the build tree.
#
#   bash scripts/run.sh [--emulate] [switches of Veltrin, e.g. -LOG]
#   bash scripts/run.sh --generator [switches of Generator, e.g. -debug]
#
# --generator: starts the signal generator instead of Veltrin.
#
# --emulate: for a computer without sensors. Starts sensor-emulator (a four-port hub with
# sensors D377 and R541 on ports 0 and 2) on a pseudo-terminal, and runs Veltrin from a
# temporary copy of build/bin whose settings file names that pseudo-terminal in SerialPorts
# and turns the serial-port search on. The emulator and the copy go away when Veltrin ends.
set -euo pipefail
cd "$(dirname "$0")/.."

emulate=0
generator=0
if [ "${1:-}" = "--emulate" ]; then
  emulate=1
  shift
elif [ "${1:-}" = "--generator" ]; then
  generator=1
  shift
fi

bash scripts/deps.sh
bash scripts/build.sh

if [ "$generator" -eq 1 ]; then
  exec build/bin/Generator "$@"
fi

if [ "$emulate" -eq 0 ]; then
  exec build/bin/Veltrin "$@"
fi

if [ ! -x build/bin/sensor-emulator ]; then
  echo "run.sh: build/bin/sensor-emulator is missing (it is built with the tests)" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/veltrin-emulate.XXXXXX")"
emulator_pid=""
cleanup() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

build/bin/sensor-emulator --info "HX47,2.1,01.02.2024,4,00001234,0" --ports "D377,NULL,R541,NULL" \
  > "$work/emulator.out" &
emulator_pid=$!

# The emulator prints the path of its pseudo-terminal once it serves.
port=""
for _ in $(seq 1 100); do
  port="$(head -n 1 "$work/emulator.out" 2>/dev/null || true)"
  [ -n "$port" ] && break
  if ! kill -0 "$emulator_pid" 2>/dev/null; then
    echo "run.sh: sensor-emulator did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "run.sh: sensor-emulator printed no port" >&2
  exit 1
fi

# Veltrin reads its settings beside itself: run a copy of the program folder whose
# settings name the emulator's port.
mkdir "$work/bin"
cp -a build/bin/. "$work/bin/"
grep -v -i -E '^(UseCDC|SerialPorts)=' build/bin/Veltrin.cfg > "$work/bin/Veltrin.cfg" || true
printf 'UseCDC=1\r\nSerialPorts=%s\r\n' "$port" >> "$work/bin/Veltrin.cfg"

echo "run.sh: emulated hub on $port"
"$work/bin/Veltrin" "$@"
