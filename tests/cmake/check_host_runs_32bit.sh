#!/usr/bin/env bash
# build.sh's answer to "can this host run 32-bit programs?", with stand-ins
# for the 32-bit loader: only a kernel refusal may read as "no".
set -euo pipefail
. "$(dirname "$0")/../../cmake/host-runs-32bit.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# ELF magic and no valid header: every kernel refuses it with ENOEXEC, as a
# host without 32-bit support refuses the real loader, while a real i386
# binary would run on the hosts that have it. The NULs make bash name it a
# binary instead of running it as a script.
printf '\177ELF\0\0\0\0\0\0\0\0\0\0\0\0' >refused
printf '#!/bin/sh\necho "wine-8.0"\n' >runs
printf '#!/bin/sh\necho "wine: could not load ntdll.so" >&2\nexit 1\n' >fails
printf '#!/bin/sh\necho "wine: cannot start" >&2\nexit 126\n' >fails126
printf '#!/nonexistent/sh\n' >bad-interpreter
printf '#!/bin/sh\n' >not-executable
chmod +x refused runs fails fails126 bad-interpreter

failures=0
while read -r loader expected; do
  got=$(kiv_host_runs_32bit "$scratch/$loader" "$scratch/log")
  if [ "$got" = "$expected" ]; then
    echo "ok   $loader: $got"
  else
    echo "FAIL $loader: expected $expected, got $got; the loader printed:"
    sed 's/^/     /' log
    failures=$((failures + 1))
  fi
done <<'CASES'
refused          no
runs             yes
missing          unclear
fails            unclear
fails126         unclear
bad-interpreter  unclear
not-executable   unclear
CASES
[ "$failures" -eq 0 ]
