#!/bin/sh
# Runs one Windows test executable under Wine, headless, in the prefix that
# belongs to this build tree (created once by build.sh, not per test).
: "${WINEPREFIX:?WINEPREFIX must name the build tree's prefix}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export DISPLAY=
exec wine "$@"
