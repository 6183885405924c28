#!/usr/bin/env bash
# scripts/run.sh starts each program with its own folder as the working folder, with and
# without the emulated hub: files a program writes into its working folder land beside it.
#
#   run_script_test.sh <source folder>
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
export QT_QPA_PLATFORM=offscreen VELTRIN_AUTO_ANSWER=1 VELTRIN_QUIT_AFTER_MS=4000
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# The working folder of the process named <program> that carries this run's mark.
working_folder() {
  local program="$1" mark="$2" p
  for p in /proc/[0-9]*; do
    [ "$(cat "$p/comm" 2>/dev/null)" = "$program" ] || continue
    grep -qxzF "VELTRIN_RUN_MARK=$mark" "$p/environ" 2>/dev/null || continue
    readlink "$p/cwd"
    return 0
  done
  return 1
}

failed=0
check() {
  local program="$1" expected="$2"
  shift 2
  local mark="run-test-$$-$program-$#" line folder="" output=""
  # The program reports its main window on standard error once it is shown; it runs on for
  # the quit delay, long enough to look at it.
  exec 3< <(cd "$source_dir" && VELTRIN_RUN_MARK="$mark" bash scripts/run.sh "$@" 2>&1)
  while IFS= read -r line <&3; do
    output+="$line"$'\n'
    case "$line" in
      *"MAIN WINDOW ["*)
        # A process scan can miss a process that is being set up; look a few times.
        for _ in 1 2 3 4 5 6 7 8 9 10; do
          folder="$(working_folder "$program" "$mark" || true)"
          [ -n "$folder" ] && break
          sleep 0.2
        done
        break
        ;;
    esac
  done
  cat <&3 >/dev/null
  exec 3<&-
  if [ "$folder" = "$expected" ]; then
    echo "ok: run.sh $* runs $program in $folder"
  else
    echo "FAILED: run.sh $* ran $program in '${folder:-(not found)}', expected $expected"
    printf '%s' "$output"
    ps -eo pid,ppid,comm,args | grep -E "Veltrin|Generator" | grep -v grep || true
    failed=1
  fi
}

check Veltrin "$source_dir/build/bin"
check Veltrin "$source_dir/build/emulate" --emulate
check Generator "$source_dir/build/bin" --generator
exit "$failed"
