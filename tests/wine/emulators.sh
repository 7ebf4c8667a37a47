#!/usr/bin/env bash
# Unpacks qemu's user-mode emulator for i386 programs, in each version the
# Wine tests may try, into a folder of the build, and prints one line per
# emulator that could be had: its name and the path of its qemu-i386.
#
#   tests/wine/emulators.sh FOLDER
#
# Nothing is installed or registered: the packages are only downloaded and
# unpacked (qemu-user and qemu-user-static would remove each other when
# installed), so the machine's own binfmt_misc and apt sources stay as they
# are. The versions:
# - qemu 10, from bookworm-backports (Debian 12) or the release's own
#   archive, read through a source list of this folder's own;
# - Debian 12's qemu 7.2 (qemu-user-static), from the machine's own sources.
# Each is a static program, so it runs from wherever it is unpacked.
set -euo pipefail
folder=$(realpath -m "$1")
mkdir -p "$folder"
cd "$folder"

# Downloads package NAME (of the given apt options) into DIR and unpacks it
# there; prints the version's qemu-i386 path when that file runs.
fetch() {
  local dir=$1 name=$2 program=$3
  shift 3
  if [ ! -x "$dir/root/usr/bin/$program" ]; then
    rm -rf "$dir" && mkdir -p "$dir/root"
    (cd "$dir" && timeout 300 apt-get -q -o APT::Sandbox::User=root "$@" download "$name" >download.log 2>&1) ||
      return 1
    dpkg-deb -x "$dir"/"$name"_*.deb "$dir/root" && rm -f "$dir"/"$name"_*.deb
  fi
  "$dir/root/usr/bin/$program" --version >/dev/null 2>&1 || return 1
  echo "$folder/$dir/root/usr/bin/$program"
}

# Prints the major and minor version of a qemu-i386.
version() { "$1" --version | sed -n 's/^qemu-i386 version \([0-9]*\.[0-9]*\).*/\1/p'; }

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
list=()
if [ "$codename" = bookworm ]; then
  mkdir -p backports/lists/partial
  echo "deb http://deb.debian.org/debian bookworm-backports main" >backports/sources.list
  list=(-o Dir::Etc::sourcelist="$folder/backports/sources.list" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$folder/backports/lists")
  [ -x qemu-new/root/usr/bin/qemu-i386 ] || timeout 300 apt-get -q -o APT::Sandbox::User=root "${list[@]}" update \
    >backports/update.log 2>&1 || true
fi
new=
if path=$(fetch qemu-new qemu-user qemu-i386 "${list[@]}"); then
  new=$(version "$path")
  echo "qemu-$new $path"
fi
# (Where the release's own qemu is as new, the second is the same version.)
if path=$(fetch qemu-static qemu-user-static qemu-i386-static) && [ "$(version "$path")" != "${new:-}" ]; then
  echo "qemu-$(version "$path") $path"
fi
