# Sourced by build.sh (and by its test): can this host run 32-bit programs?
#
#   kiv_host_runs_32bit LOADER LOG
#
# Starts LOADER, an i386 program that is not the project's (the 32-bit Wine
# loader), with --version, writes what it printed to LOG and prints one word:
#
#   yes      it ran;
#   no       the kernel refused it: "Exec format error";
#   unclear  anything else. A missing, broken or unreadable loader says
#            nothing about the host, so it must never pass for "no".
#
# The project's own programs are not asked: a corrupted one, or one that
# lacks a DLL or crashes on start, would fail in the same way as a refused
# one and so hide a broken build.
kiv_host_runs_32bit() {
  local loader=$1 log=$2 status=0
  # Through bash's exec, which names a refused binary as such (timeout's own
  # exec would hand it to sh as a script); in the C locale so that the
  # kernel's words are the ones matched.
  LC_ALL=C timeout 60 bash -c 'exec "$@"' bash "$loader" --version >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo yes
  elif [ "$status" -eq 126 ] && grep -q 'cannot execute binary file: Exec format error' "$log"; then
    echo no
  else
    echo unclear
  fi
}
