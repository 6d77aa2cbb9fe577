#!/bin/sh
# Checks the archives InteropTest wrote with unzip and Python's zipfile:
# each must test clean and list the names it was given.
set -eu
dir=$1/interop/KivZip
password=interop-pw
status=0
for f in "$dir"/*.zip; do
  case $f in *encrypted*) pw="-P $password" ;; *) pw="" ;; esac
  # shellcheck disable=SC2086
  if ! unzip -tq $pw "$f" >/dev/null; then echo "unzip -t failed: $f"; unzip -t $pw "$f"; status=1; fi
  python3 - "$f" "$password" <<'PY' || status=1
import sys, zipfile
path, pw = sys.argv[1], sys.argv[2].encode()
with zipfile.ZipFile(path) as z:
    z.setpassword(pw)
    bad = z.testzip()
    if bad is not None:
        sys.exit(f"testzip: {path}: {bad}")
    names = z.namelist()
    if "encrypted" not in path:
        for i in z.infolist():
            if i.flag_bits & 1: sys.exit(f"{path}: {i.filename} encrypted without a password")
    else:
        for i in z.infolist():
            if i.file_size and not i.flag_bits & 1: sys.exit(f"{path}: {i.filename} not encrypted")
    expected = ["text.txt", "random.bin", "tiny", "empty", "folder/", "folder/\u00e9t\u00e9.txt"]
    if "removed" in path:
        expected = ["random.bin", "folder/", "folder/\u00e9t\u00e9.txt", "TINY"]
    if names != expected:
        sys.exit(f"{path}: names {names} != {expected}")
    if "removed" in path and z.read("TINY") != b"replaced":
        sys.exit(f"{path}: TINY holds {z.read('TINY')!r}")
    print(f"ok {path}: {len(names)} entries")
PY
done
exit $status
