#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`: clang, libFuzzer, ASan + UBSan) and
# runs each for SECONDS, side by side, from a working copy of its seed
# corpus in build/fuzz/work/ (new inputs never land in the repository).
# Crash inputs go to build/fuzz/artifacts/<target>/. The targets keep their
# scratch archives in one folder under /dev/shm (memory: each input rewrites
# a file), or under the usual temporary folder where there is none; it goes
# when the script ends, with whatever a crashed target left in it. Exits
# non-zero when any target finds a fault.
#
#   tests/fuzz/run.sh [SECONDS]      default 60
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
targets=(fuzz_archive_read fuzz_exports fuzz_number_text)

echo "== build fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4

scratch_parent=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch=$(mktemp -d "$scratch_parent/kiv-fuzz.XXXXXX")
declare -A pids
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
# FuzzScratch makes each target's folder in the temporary folder.
export TMPDIR=$scratch

run_one() {
  local t=$1 max_len=$2
  local work=build/fuzz/work/$t artifacts=build/fuzz/artifacts/$t
  mkdir -p "$work" "$artifacts"
  cp -n tests/fuzz/corpus/$t/* "$work/" 2>/dev/null || true
  # exec: the recorded pid is the fuzzer's own, for finish to stop.
  exec build/fuzz/bin/$t "$work" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=30 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"build/fuzz/$t.log" 2>&1
}

echo "== fuzz each target for $seconds s"
for t in "${targets[@]}"; do
  case $t in
    fuzz_number_text) len=4096 ;;
    *) len=20000 ;;
  esac
  run_one "$t" "$len" &
  pids[$t]=$!
done

failed=()
for t in "${targets[@]}"; do
  status=0
  wait "${pids[$t]}" || status=$?
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/$t.log" | grep -oE '[0-9]+$' || echo '?')
  if [ $status -eq 0 ]; then
    echo "$t: clean, $runs executions"
  else
    echo "$t: FAULT (exit $status); log build/fuzz/$t.log, input in build/fuzz/artifacts/$t/"
    grep -E 'ERROR|SUMMARY|runtime error|deadly signal|Test unit written' "build/fuzz/$t.log" | head -n 20 || true
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz faults in: ${failed[*]}"; exit 1; }
