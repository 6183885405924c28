#!/usr/bin/env bash
# Installs what is missing, builds, and starts Veltrin from the build tree.
#
#   bash scripts/run.sh [--emulate] [switches of Veltrin, e.g. -LOG]
#   bash scripts/run.sh --generator [switches of Generator, e.g. -debug]
#
# --generator: starts the signal generator instead of Veltrin.
#
# --emulate: for a computer without sensors. Starts sensor-emulator on a pseudo-terminal as
# the classroom hub of scripts/emulated-hub.args (thermometer D377 on port 0, oscilloscope
# R541 on port 2), and runs Veltrin from build/emulate, a folder that is kept between runs:
# each start copies build/bin into it (files the user saved there stay) and writes its
# settings file so that it names that pseudo-terminal in SerialPorts and turns the
# serial-port search on. The emulator ends with Veltrin.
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

# Each program runs in its own folder: files it writes into the working folder (such as
# firmware.inc) and save dialogs that name no folder land beside it, not in the checkout.
if [ "$generator" -eq 1 ]; then
  cd build/bin
  exec ./Generator "$@"
fi

if [ "$emulate" -eq 0 ]; then
  cd build/bin
  exec ./Veltrin "$@"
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

emulator_args=()
while IFS= read -r line; do
  case "$line" in '' | '#'*) continue ;; esac
  emulator_args+=("$line")
done < scripts/emulated-hub.args

build/bin/sensor-emulator "${emulator_args[@]}" > "$work/emulator.out" &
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

# Veltrin reads its settings beside itself and opens its save dialogs there: run it from a
# folder that outlives the run. Files of build/bin replace only older copies, so nothing the
# user saved or changed there is lost; the settings file keeps what the program wrote into
# it and gets this run's port.
program="build/emulate"
mkdir -p "$program"
settings="$program/Veltrin.cfg"
[ -f "$settings" ] || settings="build/bin/Veltrin.cfg"
grep -v -i -E '^(UseCDC|SerialPorts)=' "$settings" > "$work/Veltrin.cfg" || true
cp -a -u build/bin/. "$program/"
cp "$work/Veltrin.cfg" "$program/Veltrin.cfg"
printf 'UseCDC=1\r\nSerialPorts=%s\r\n' "$port" >> "$program/Veltrin.cfg"

echo "run.sh: emulated hub on $port; program folder $(pwd)/$program"
(cd "$program" && ./Veltrin "$@")
