#!/usr/bin/env bash
# Runs the Windows programs under Wine, each from a folder of its own with the
# same inputs as a copy of the Linux build, and compares what they write with
# what the Linux build writes, byte for byte. Windows of the programs started
# without arguments are shown, photographed (kept in ARTIFACTS) and closed
# through the backend's test hook, which the variable VCL_TEST_SHOWN_SIGNAL
# switches on. Every message box is noted by another hook
# (VCL_TEST_BOX_SIGNAL), answered with Enter, and compared with what the
# Linux build printed on standard error.
#
#   tests/wine/run.sh LINUX_BUILD WINDOWS_BUILD ARTIFACTS
#
# LINUX_BUILD holds apps/Brenvolt and tests/wine/wine_fixtures, WINDOWS_BUILD
# (made with -DJWW_WINE_TESTS=ON, for i686 or x86_64) apps/Brenvolt.exe,
# apps/Kalvoring.exe, the batch files beside them, tests/wine/FakeJwcad.exe and
# tests/wine/JwcadExternal.exe. Keys are typed into the windows with xdotool.
# Runs itself under xvfb-run when there is no display. Wine runs with a fresh
# prefix in a temporary folder, under the C locale: the programs must not
# depend on the system's code page.
#
# The cases come in groups (cases-GROUP.sh), each run only when the probes of
# what it needs passed (probes.sh); a group skipped says so, with the reason
# and the way the programs ran. A failing case leaves the screen and its
# folders in ARTIFACTS/failed. The environment may set:
#   WINE_PROBE_ONLY=FILE   only make the prefix and run the probes; FILE gets
#                          one line a probe, "NAME ok" or "NAME failed: why"
#   WINE_PREFIX_KEEP=DIR   the prefix made is left in DIR (for a later run)
#   WINE_PREFIX_FROM=DIR   the prefix in DIR, kept so, is taken instead of a
#                          new one
#   WINE_PROBES_FROM=FILE  the probes' results that WINE_PROBE_ONLY wrote for
#                          it, taken instead of probing again
#   WINE_PROBE_BREAK=NAMES these probes fail on purpose ("window", say), to
#                          show what a machine where they fail runs
#   WINE_GROUPS=NAMES      only these groups (commands drawings boxes windows
#                          chooser)
set -euo pipefail

# (Its search for a free display starts at a number of this run's own, so
# that two runs started together do not take the same one.)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" "$0" "$@"
fi

here=$(dirname "$(realpath "$0")")
linux=$(realpath "$1")
windows=$(realpath "$2")
artifacts=$(realpath -m "$3")
mkdir -p "$artifacts"
rm -rf "$artifacts/failed"
# The programs run under the Wine of their own architecture, in a prefix of
# that architecture: the machine field of Brenvolt.exe's PE header says which.
pe_offset=$(od -An -tu4 -j60 -N4 "$windows/apps/Brenvolt.exe" | tr -d ' ')
case $(od -An -tx2 -j$((pe_offset + 4)) -N2 "$windows/apps/Brenvolt.exe" | tr -d ' ') in
  014c) arch=win32 ;;
  8664) arch=win64 ;;
  *)
    echo "$windows/apps/Brenvolt.exe: neither an i686 nor an x86_64 program"
    exit 1
    ;;
esac
if [ "$arch" = win32 ]; then
  wine=${WINE:-/usr/lib/wine/wine}
else
  wine=${WINE:-/usr/lib/wine/wine64}
fi
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
if [ -n "${I386_EMULATOR:-}" ]; then
  way="under $("$I386_EMULATOR" --version | head -1 | sed 's/ (.*//') ($I386_EMULATOR)"
else
  way="natively"
fi

source "$here/lib.sh"
source "$here/probes.sh"

work=$(mktemp -d /tmp/winetests.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=$arch LANG=C.UTF-8 LC_ALL=C.UTF-8
# No Mono or Gecko: their installers would wait for an answer. No debugger
# from the very first start on: Wine's own can hang under the emulator.
export WINEDLLOVERRIDES="mscoree,mshtml=,winedbg.exe=d"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  if [ -n "${WINE_PREFIX_KEEP:-}" ] && [ -d "$WINEPREFIX" ]; then
    rm -rf "$WINE_PREFIX_KEEP"
    mv "$WINEPREFIX" "$WINE_PREFIX_KEEP"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

section "Wine: $arch programs of $windows under $wine, $way"
section "Wine prefix"
if [ -n "${WINE_PREFIX_FROM:-}" ] && [ -f "$WINE_PREFIX_FROM/system.reg" ]; then
  cp -a "$WINE_PREFIX_FROM" "$WINEPREFIX"
elif ! make_prefix; then
  [ -z "${WINE_PROBE_ONLY:-}" ] || echo "prefix failed: no Wine prefix could be made" >"$WINE_PROBE_ONLY"
  echo "FAIL: no Wine prefix could be made ($way)"
  exit 1
fi

section "Probes"
declare -A probed
for probe in runs form box window; do
  probe_reason=
  if [ -n "${WINE_PROBES_FROM:-}" ]; then
    probed[$probe]=$(sed -n "s/^$probe //p" "$WINE_PROBES_FROM")
    echo "probe $probe: ${probed[$probe]:=failed: not probed} (probed before)"
    continue
  fi
  if [[ " ${WINE_PROBE_BREAK:-} " == *" $probe "* ]]; then
    probe_reason="made to fail on purpose (WINE_PROBE_BREAK)"
  elif [ "$probe" != runs ] && [ "${probed[runs]}" != ok ]; then
    probe_reason="no program runs"
  else
    "probe_$probe" || true
  fi
  if [ -z "$probe_reason" ]; then
    probed[$probe]=ok
  else
    probed[$probe]="failed: $probe_reason"
  fi
  echo "probe $probe: ${probed[$probe]}"
done
if [ -n "${WINE_PROBE_ONLY:-}" ]; then
  for probe in runs form box window; do echo "$probe ${probed[$probe]}"; done >"$WINE_PROBE_ONLY"
  exit 0
fi

# GROUP: empty when its cases can run here, else why not.
group_blocked() {
  local need
  case $1 in
    commands) need=(runs) ;;
    drawings) need=(runs form) ;;
    boxes) need=(runs form box) ;;
    windows) need=(runs form box window) ;;
    chooser) need=(runs form window) ;;
  esac
  for probe in "${need[@]}"; do
    [ "${probed[$probe]}" = ok ] || {
      echo "the $probe probe ${probed[$probe]}"
      return
    }
  done
  if [ "$1" = chooser ] && [ -n "${I386_EMULATOR:-}" ]; then
    # Wine's file dialog relies on catching page faults (in its gdi32), and
    # the emulator reports some of them without a trap number: the program
    # then crashes inside Wine's dialog, in no code of ours.
    echo "Wine's own file dialog cannot run under the emulator"
  fi
}

skipped=()
for group in ${WINE_GROUPS:-commands drawings boxes windows chooser}; do
  why=$(group_blocked "$group")
  if [ -z "$why" ]; then
    echo "== group $group: runs"
    source "$here/cases-$group.sh"
  else
    cases=$(grep -c '^section ' "$here/cases-$group.sh")
    skip "group $group ($cases sections of cases), $arch programs $way: $why"
    skipped+=("$group")
  fi
done

summary="$passes PASS, $failures FAIL; $arch programs $way"
[ ${#skipped[@]} -eq 0 ] || summary+="; skipped: ${skipped[*]}"
if [ "$failures" -gt 0 ]; then
  echo "== Wine tests failed ($SECONDS s): $summary; what there is to read is in $artifacts/failed"
  exit 1
fi
echo "== Wine tests passed ($SECONDS s): $summary"
