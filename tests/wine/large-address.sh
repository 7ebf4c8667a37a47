#!/usr/bin/env bash
# Checks that each Windows program given is marked large-address-aware in its
# PE header (Characteristics bit 0x0020), so that on 64-bit Windows a 32-bit
# program may use 4 GB rather than 2 GB. Needs no Wine: it reads the file.
#
#   tests/wine/large-address.sh EXE...
set -euo pipefail

failures=0
for exe in "$@"; do
  if [ "$(head -c 2 "$exe" 2>/dev/null)" != MZ ]; then
    echo "FAIL: $exe: no Windows program"
    failures=$((failures + 1))
    continue
  fi
  pe=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
  if [ "$(od -An -tx1 -j"$pe" -N4 "$exe" | tr -d ' ')" != 50450000 ]; then
    echo "FAIL: $exe: no PE header at $pe"
    failures=$((failures + 1))
    continue
  fi
  # The COFF header follows the 4-byte signature; Characteristics is its
  # last field, at 18.
  flags=$(od -An -tu2 -j$((pe + 22)) -N2 "$exe" | tr -d ' ')
  if [ $((flags & 0x20)) -ne 0 ]; then
    printf 'PASS: %s is large-address-aware (characteristics 0x%04x)\n' "$exe" "$flags"
  else
    printf 'FAIL: %s is not large-address-aware (characteristics 0x%04x)\n' "$exe" "$flags"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
