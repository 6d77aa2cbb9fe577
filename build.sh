#!/usr/bin/env bash
# Sets up, builds and tests everything, on a fresh Debian 12 machine too.
#
#   ./build.sh          install what is missing, build every platform, fill dist/
#   ./build.sh test     the same, then run every suite: native, native under
#                       ASan + UBSan, Windows x64 and x86 under Wine
#   ./build.sh fuzz [SECONDS]   run the fuzz targets for that long each
#
# Some hosts cannot run 32-bit programs. The test run finds out by starting
# the 32-bit Wine loader, which Debian ships, and takes only the kernel's
# refusal ("Exec format error") as a no. There it runs the x86 suite's checks
# that need no Wine and says plainly which tests it did not run. Where the
# loader fails in any other way, the x86 suite runs, and fails the run.
# KIV_NO_WIN32=1 makes the run behave as on a host that cannot.
# KIV_WINE32=PATH stands another program in for the 32-bit loader, in that
# check and in the x86 suite alike; it exists to try the run's answers out.
set -euo pipefail
cd "$(dirname "$0")"
. cmake/host-runs-32bit.sh
root=$PWD
mode=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)

log() { printf '\n== %s\n' "$*"; }

packages=(cmake ninja-build g++ libgtest-dev googletest zlib1g-dev
          g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev
          wine wine64 wine32:i386 zip unzip python3 clang libclang-rt-14-dev
          libboost1.81-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

build_preset() {
  log "build $1"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

collect_dist() {
  log "collect dist/"
  rm -rf dist
  mkdir -p dist/linux dist/win64 dist/win32
  local f
  for f in build/linux/bin/libKivZip.so build/linux/bin/KivInstallRdk; do
    [ -e "$f" ] && cp "$f" dist/linux/
  done
  for f in build/win64/bin/KivZip.dll build/win64/bin/KivInstallRdk.exe; do
    [ -e "$f" ] && cp "$f" dist/win64/
  done
  f=build/win32/bin/KivInstallRdk.exe
  [ -e "$f" ] && cp "$f" dist/win32/
  ls -l dist/*
}

# Wine's loaders themselves: Debian's `wine` launcher (and `wineboot`, which
# goes through it) starts even a 64-bit program through the 32-bit loader.
wine64=/usr/lib/wine/wine64
wine32=${KIV_WINE32:-/usr/lib/wine/wine}

# A Wine prefix per build tree, made once: its first start takes seconds.
# Each is made by the loader its suite runs under, so the x64 suite never
# needs 32-bit support, and the x86 one gets the prefix it has always run in.
prepare_wine() {
  local prefix=$root/build/$1/wineprefix loader=$wine64
  [ "$1" = win32 ] && loader=$wine32
  if [ ! -f "$prefix/system.reg" ]; then
    log "create Wine prefix for $1"
    WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY= "$loader" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wineserver -w || true
  fi
}

# Sets win32_skip where the host cannot run 32-bit programs, and shows why.
# Where it cannot tell, the x86 suite runs, so that a broken loader fails the
# run instead of passing for a host that cannot.
win32_skip=""
try_32bit() {
  local trial=build/win32/trial32.log
  log "can this host run 32-bit programs?"
  if [ "${KIV_NO_WIN32:-0}" = 1 ]; then
    win32_skip="this host cannot run 32-bit programs (KIV_NO_WIN32=1)"
    echo "taken as no: KIV_NO_WIN32=1"
    return
  fi
  case $(kiv_host_runs_32bit "$wine32" "$trial") in
    yes) echo "yes: $(head -n 1 "$trial")" ;;
    no)
      win32_skip="this host cannot run 32-bit programs"
      echo "no: $(head -n 1 "$trial")"
      ;;
    *) echo "cannot tell, so the x86 suite runs: $wine32 --version gave: $(head -n 1 "$trial")" ;;
  esac
}

# Where the host cannot run 32-bit programs, the x86 suite runs only the
# tests that need no Wine, and says which ones it left out.
win32_not_run=""
run_suite() {
  log "test $1"
  local out=build/$1/ctest.log status=0 only=()
  if [ "$1" = win32 ] && [ -n "$win32_skip" ]; then
    only=(-LE wine)
    win32_not_run="win32: not run: $win32_skip; left out: $(ctest --preset win32 -N -L wine |
      sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd ' ')"
    echo "$win32_not_run"
  fi
  ctest --preset "$1" -j "$jobs" "${only[@]}" >"$out" 2>&1 || status=$?
  # Each executable's own summary shows that its cases really ran.
  grep -E '^[0-9]+: \[  (PASSED|FAILED)  \]|^[0-9]+: \[==========\] [0-9]+ tests? from' "$out" || true
  grep -E 'tests passed|tests failed|^\s+[0-9]+ - ' "$out" || true
  if [ $status -ne 0 ]; then
    echo "--- $1 failed; full log in $out"
    grep -E 'Failure|FAILED|ERROR|Sanitizer|runtime error' "$out" | head -n 60 || true
  fi
  return $status
}

install_missing
case "$mode" in
  build)
    for p in linux win64 win32; do build_preset "$p"; done
    collect_dist
    ;;
  test)
    for p in linux linux-asan win64 win32; do build_preset "$p"; done
    collect_dist
    failed=()
    for p in win64 win32; do prepare_wine "$p"; done
    try_32bit
    for p in linux linux-asan win64 win32; do run_suite "$p" || failed+=("$p"); done
    for p in win64 win32; do WINEPREFIX=$root/build/$p/wineprefix wineserver -k 2>/dev/null || true; done
    if [ -x tests/fuzz/run.sh ]; then
      tests/fuzz/run.sh "${KIV_FUZZ_SECONDS:-60}" || failed+=(fuzz)
    fi
    if [ ${#failed[@]} -ne 0 ]; then
      log "FAILED: ${failed[*]}"
      [ -z "$win32_not_run" ] || echo "$win32_not_run"
      exit 1
    fi
    if [ -n "$win32_not_run" ]; then
      log "every suite that could run passed"
      echo "$win32_not_run"
    else
      log "all suites passed"
    fi
    ;;
  fuzz)
    tests/fuzz/run.sh "${2:-600}"
    ;;
  *)
    echo "usage: $0 [test | fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
