#!/usr/bin/env bash
# Runs a command in which 32-bit x86 programs run under qemu's user-mode
# emulator, for a kernel that refuses 32-bit code itself: inside a new user
# and mount namespace with a binfmt_misc of its own (Linux 6.7 or later),
# where i386 ELF files go to qemu-i386. Nothing changes for the rest
# of the machine: its own binfmt_misc is never written.
#
#   QEMU_I386=EMULATOR tests/wine/emulated.sh COMMAND [ARGUMENT ...]
#
# EMULATOR is a qemu-i386 (tests/wine/emulators.sh unpacks the versions to
# try); how well Wine runs under it differs from version to version and from
# host to host, which the Wine tests' probes find out.
set -euo pipefail
qemu=$(realpath "${QEMU_I386:-/usr/bin/qemu-i386}")
if [ "${1:-}" != --inside ]; then
  exec unshare --user --mount --map-root-user --propagation private "$0" --inside "$@"
fi
shift
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
# i386 ELF programs and shared objects (the kernel reads the escapes); "F"
# opens qemu now, so that it is found whatever root a program later runs in.
entry=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
entry+=':\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf '%s' "$entry:$qemu:F" >/proc/sys/fs/binfmt_misc/register
# Said to the programs run, which may have cases the emulator cannot run.
export I386_EMULATOR=$qemu
exec "$@"
