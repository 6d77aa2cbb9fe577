#!/bin/sh
# Runs one Windows test executable under Wine, headless, in the prefix that
# belongs to this build tree (created once by build.sh, not per test).
#
#   wine-run.sh LOADER PROGRAM [ARGUMENTS...]
#
# LOADER is Wine's loader for the program's word size (the toolchain file's
# KIV_WINE_LOADER), so a 64-bit program never needs 32-bit support.
: "${WINEPREFIX:?WINEPREFIX must name the build tree's prefix}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export DISPLAY=
loader=$1
shift
exec "$loader" "$@"
