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
# Runs itself under xvfb-run when there is no display. Wine runs with a fresh prefix in a
# temporary folder, under the C locale: the programs must not depend on the
# system's code page.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# A heading, with the seconds since the start: under the emulator a Wine
# start takes seconds, and the log shows where the time goes.
section() { echo "== $1 ($SECONDS s)"; }

linux=$(realpath "$1")
windows=$(realpath "$2")
artifacts=$(realpath -m "$3")
mkdir -p "$artifacts"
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
section "Wine: $arch programs of $windows under $wine"

work=$(mktemp -d /tmp/winetests.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=$arch LANG=C.UTF-8 LC_ALL=C.UTF-8
# No Mono or Gecko: their installers would wait for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "PASS: $1"; }
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# A Unix path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Waits until no program of the prefix runs; one that is left hanging (a
# crashed helper of Wine's own under the emulator, say) is stopped after a
# while, so that a test fails instead of the whole run waiting.
wine_idle() {
  if ! timeout 120 "$wineserver" -w; then
    echo "  Wine programs still running after 120 s: stopped"
    "$wineserver" -k 2>/dev/null || true
  fi
}

section "Wine prefix"
# Under the emulator the first start of a prefix now and then never ends;
# a new prefix is made then.
for attempt in 1 2 3; do
  if timeout 300 "$wine" wineboot -i >/dev/null 2>&1 && timeout 120 "$wineserver" -w; then
    break
  fi
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  if [ "$attempt" = 3 ]; then
    echo "FAIL: no Wine prefix could be made"
    exit 1
  fi
  echo "  the prefix was not made; again"
done
reg() { timeout 120 "$wine" reg add "$@" /f >/dev/null 2>&1; }
# A program that crashes ends there and then, with a failure: Wine's own
# debugger, which it starts when none is named, can hang under the emulator.
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d no-debugger.exe
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1
# A virtual desktop, so that Wine draws the windows' frames and captions
# itself; the programs' font "ＭＳ ゴシック" and the captions' Japanese from
# the IPA Gothic font.
reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /d IPAGothic
for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
  reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" /t REG_MULTI_SZ \
    /d 'ipag.ttf,IPAGothic'
done
# The caption buttons' symbols (package fonts-wine), where this Wine does not
# look for them itself.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
wine_idle

# A folder with the inputs and a copy of one program: NAME, lin|win and the
# program (Brenvolt unless given).
setup() {
  local dir=$work/$1 program=${3:-Brenvolt}
  mkdir -p "$dir"
  "$linux/tests/wine/wine_fixtures" "$dir"
  if [ "$2" = lin ]; then
    cp "$linux/apps/$program" "$dir/$program"
  else
    cp "$windows/apps/$program.exe" "$dir/$program.exe"
  fi
  echo "$dir"
}

# DIR, PROGRAM, arguments. The Linux build ends with 1 or 2 when something
# asked for was not done; only a crash or a hang fails here. What it prints
# goes to DIR.stdout and DIR.stderr.
run_linux() {
  local dir=$1 program=$2 rc=0
  shift 2
  (cd "$dir" && timeout 120 "$dir/$program" "$@" </dev/null >"$dir.stdout" 2>"$dir.stderr") || rc=$?
  [ "$rc" -le 2 ]
}

# DIR, then a command run in DIR under Wine. Every message box it shows is
# answered with Enter once the backend's test hook has noted it on the
# screen; each note (caption, then text) is kept as DIR.box-1, DIR.box-2, ...
# With BOX_PICTURE set, each box is photographed as BOX_PICTURE-N.png; with
# BOX_KEYS set, box N is answered with its Nth key instead (xdotool's names);
# with BOX_ANSWERED set, that command runs after each answer.
run_answering() {
  local dir=$1 note=$work/box.note n=0 keys
  read -r -a keys <<<"${BOX_KEYS:-}"
  shift
  rm -f "$note" "$dir".box-*
  (cd "$dir" && VCL_TEST_BOX_SIGNAL=$(winpath "$note") timeout 180 "$@" </dev/null >"$dir.stdout" 2>&1) &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ -f "$note" ]; then
      n=$((n + 1))
      mv "$note" "$dir.box-$n"
      # Wine hands the painted box to the X server with a small delay.
      sleep 1
      [ -z "${BOX_PICTURE:-}" ] || import -window root "$BOX_PICTURE-$n.png"
      xdotool key "${keys[n - 1]:-Return}"
      [ -z "${BOX_ANSWERED:-}" ] || $BOX_ANSWERED
    fi
    sleep 0.1
  done
  if ! wait "$pid"; then
    # A box left open ends in the time limit.
    fail "$(basename "$dir"): the Windows run did not end by itself"
    "$wineserver" -k || true
  fi
  wine_idle
}

# DIR, EXE, arguments.
run_wine() {
  local dir=$1 exe=$2
  shift 2
  run_answering "$dir" "$wine" "$dir/$exe" "$@"
}

# The boxes of the Windows run in WIN say what the Linux run in LIN printed
# on standard error: nothing, and no box; or one box with the program's
# CAPTION, the final status (when Linux printed one), and each line of
# standard error. The runs' folders are named alike in both.
same_boxes() {
  local name=$1 lin=$2 win=$3 caption=$4 expected='' actual='' count status
  if [ -s "$lin.stderr" ]; then
    status=$(grep -E '^(変換完了|変換を中断しました)\(' "$lin.stdout" | tail -1 || true)
    expected=$(
      echo "$caption"
      [ -z "$status" ] || printf '%s\n\n' "$status"
      cat "$lin.stderr"
    )
    expected=${expected//"$lin/"/DIR/}
  fi
  count=$(compgen -G "$win.box-*" | wc -l || true)
  if [ "$count" -gt 0 ]; then
    actual=$(cat "$win".box-* | tr -d '\r')
    actual=${actual//"$(winpath "$win")\\"/DIR/}
  fi
  if [ -z "$expected" ] && [ "$count" = 0 ]; then
    pass "$name: no box"
  elif [ -n "$expected" ] && [ "$count" = 1 ] && [ "$actual" = "$expected" ]; then
    pass "$name: one box, as Linux said it"
  else
    fail "$name: $count boxes, not what Linux said"
    diff <(echo "$expected") <(echo "$actual") || true
  fi
}

# The files of both folders, programs and the files named after them left
# out, must be the same names with the same bytes. At least MIN .jww files.
same_files() {
  local name=$1 a=$2 b=$3 min=$4
  shift 4
  local skip=(Brenvolt Brenvolt.exe Kalvoring Kalvoring.exe "$@")
  local list_a list_b
  list_a=$(cd "$a" && ls -1 | grep -vxF -f <(printf '%s\n' "${skip[@]}") | sort)
  list_b=$(cd "$b" && ls -1 | grep -vxF -f <(printf '%s\n' "${skip[@]}") | sort)
  if [ "$list_a" != "$list_b" ]; then
    fail "$name: different files"
    diff <(echo "$list_a") <(echo "$list_b") || true
    return
  fi
  local f bad=0
  while IFS= read -r f; do
    [ -n "$f" ] || continue
    if ! cmp -s "$a/$f" "$b/$f"; then
      echo "  differs: $f"
      bad=1
    fi
  done <<<"$list_a"
  local drawings
  drawings=$(grep -c '\.jww$' <<<"$list_a" || true)
  if [ "$bad" = 1 ]; then
    fail "$name: different bytes"
  elif [ "$drawings" -lt "$min" ]; then
    fail "$name: only $drawings drawings"
    echo "$list_a"
  else
    pass "$name ($(wc -l <<<"$list_a") files, $drawings drawings)"
  fi
}

section "Brenvolt: drawings on the command line"
lin=$(setup brenvolt-args-lin lin)
win=$(setup brenvolt-args-win win)
rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
run_linux "$lin" Brenvolt "$lin/図面.jww" "$lin/site.jww" "$lin/notes.txt" "$lin/missing.jww"
run_wine "$win" Brenvolt.exe "$(winpath "$win/図面.jww")" "$(winpath "$win/site.jww")" \
  "$(winpath "$win/notes.txt")" "$(winpath "$win/missing.jww")"
# The two sources and at least one output of each.
same_files "Brenvolt with drawings" "$lin" "$win" 4
# The two names not taken, after the final status.
same_boxes "Brenvolt with drawings" "$lin" "$win" ブレンボルト

section "Brenvolt: /G with JWC_TEMP.TXT"
lin=$(setup brenvolt-g-lin lin)
win=$(setup brenvolt-g-win win)
rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
printf 'hq\r\nfile=  %s  \r\n' "$lin/図面.jww" >"$lin/JWC_TEMP.TXT"
# The file is Shift-JIS: the path's Japanese converted for the Windows side.
printf 'hq\r\nfile=  %s  \r\n' "$(winpath "$win/図面.jww")" | iconv -f UTF-8 -t CP932 >"$win/JWC_TEMP.TXT"
iconv -f UTF-8 -t CP932 <"$lin/JWC_TEMP.TXT" >"$lin/JWC_TEMP.sjis" && mv "$lin/JWC_TEMP.sjis" "$lin/JWC_TEMP.TXT"
run_linux "$lin" Brenvolt /G
run_wine "$win" Brenvolt.exe /G
same_files "Brenvolt /G" "$lin" "$win" 3 JWC_TEMP.TXT
same_boxes "Brenvolt /G" "$lin" "$win" ブレンボルト

# A fingerprint of the screen's pixels, and the wait for it to change (a box
# or dialog opened or closed); then a little more for its painting.
screen() { import -window root -depth 8 rgb:- | md5sum; }
wait_screen_change() {
  local before=$1 i
  for i in $(seq 1 100); do
    if [ "$(screen)" != "$before" ]; then
      sleep 1.5
      return 0
    fi
    sleep 0.3
  done
  return 1
}

# Shows a program's window with the test hook on and photographs it; then
# either the hook closes it, or the function KEYS types into it and the key
# CLOSE (Escape unless given) closes it. DIR, EXE, PICTURE[, KEYS[, CLOSE]].
show_window() {
  local dir=$1 exe=$2 picture=$3 typing=${4:-} close=${5:-Escape}
  local signal=$work/$exe.shown
  # A batch file runs as Jw_cad runs it, through cmd.exe, which passes the
  # hook's variable on to the program.
  local start=("$dir/$exe")
  case $exe in *.BAT) start=("$windows/tests/wine/JwcadExternal.exe" "$exe") ;; esac
  rm -f "$signal"
  (cd "$dir" && VCL_TEST_SHOWN_SIGNAL=$(winpath "$signal") timeout 180 "$wine" "${start[@]}" </dev/null \
    >"$dir.stdout" 2>&1) &
  local pid=$!
  local i
  for i in $(seq 1 600); do
    [ -f "$signal" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -f "$signal" ]; then
    fail "$exe: its window was not shown"
    wait "$pid" || true
    return 1
  fi
  # Wine hands the painted window to the X server with a small delay.
  sleep 1.5
  if [ -n "$typing" ]; then
    "$typing"
    sleep 0.5
    import -window root "$picture"
    xdotool key "$close"
    for i in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      fail "$exe: its keys did not close it"
      rm -f "$signal"
      wait "$pid" || true
      return 1
    fi
  else
    import -window root "$picture"
  fi
  rm -f "$signal"
  if ! wait "$pid"; then
    fail "$exe: did not end cleanly after the close"
    return 1
  fi
  wine_idle
  local size colours
  size=$(stat -c %s "$picture")
  colours=$(identify -format %k "$picture")
  if [ "$size" -gt 8000 ] && [ "$colours" -gt 8 ]; then
    pass "$exe: window shown and photographed ($size bytes, $colours colours)"
  else
    fail "$exe: the picture of its window looks empty ($size bytes, $colours colours)"
  fi
}

section "Brenvolt: the window, closed by the test hook"
lin=$(setup brenvolt-window-lin lin)
win=$(setup brenvolt-window-win win)
for d in "$lin" "$win"; do
  mv "$d/Brenvolt-window.dat" "$d/Brenvolt.dat"
done
run_linux "$lin" Brenvolt
if show_window "$win" Brenvolt.exe "$artifacts/Brenvolt-window.png"; then
  # The settings went into the window's controls and came back out of them
  # at the close, as the Linux build keeps them.
  same_files "Brenvolt settings after the window closed" "$lin" "$win" 2
fi

section "Brenvolt: printing through the Jw_cad of the registry"
win=$(setup brenvolt-print-win win)
rm -f "$win/Brenvolt-window.dat"
mkdir -p "$work/jwcad"
cp "$windows/tests/wine/FakeJwcad.exe" "$work/jwcad/Jw_win.exe"
reg 'HKCR\Jwwin.Document\shell\open\command' /ve /d "$(winpath "$work/jwcad/Jw_win.exe") \"%1\""
wine_idle
sed -i '12s/^0\r$/1\r/' "$win/Brenvolt.dat"  # print after separating
run_wine "$win" Brenvolt.exe "$(winpath "$win/図面.jww")"
# One start per written drawing, each with /p and the drawing's quoted path.
printed=$( (cat "$work"/jwcad/started-*.txt 2>/dev/null || true) | sed -n 's/.* \/p "\([^"]*\)".*/\1/p' | sort)
written=$(cd "$win" && for f in *.jww; do
  case "$f" in 図面.jww | site.jww) ;; *) [ -f "$f" ] && winpath "$win/$f" && echo ;; esac
done | sort || true)
if [ -n "$written" ] && [ "$printed" = "$written" ]; then
  pass "Brenvolt printing ($(wc -l <<<"$printed") starts of Jw_cad)"
else
  fail "Brenvolt printing"
  echo "written:"
  echo "$written"
  echo "started:"
  cat "$work"/jwcad/started-*.txt 2>/dev/null || true
fi

section "Brenvolt: the window used with the keyboard"
win=$(setup brenvolt-keys-win win)
rm -f "$win/Brenvolt.dat" "$win/Brenvolt-window.dat"
keys() {
  # From the selected radio button "元ファイルのフォルダ": the given folder,
  # its text, past "参照" to the second naming scheme, a separator longer than
  # its 8 bytes, zero fill, a start number longer than its 4 bytes, columns,
  # the auxiliary frame, a margin, the question before "/G".
  local k
  for k in Right Tab; do xdotool key "$k"; done
  xdotool type --delay 40 'Z:\out'
  for k in Tab Tab Down Tab; do xdotool key "$k"; done
  xdotool type --delay 40 'abcdefghij'
  for k in Tab Right Tab; do xdotool key "$k"; done
  xdotool type --delay 40 '123456'
  for k in Tab Right Tab space Tab; do xdotool key "$k"; done
  xdotool type --delay 40 '7.5'
  for k in Tab Tab Tab space; do xdotool key "$k"; done
}
if show_window "$win" Brenvolt.exe "$artifacts/Brenvolt-keys.png" keys; then
  expected=$(printf '%s\r\n' 192 107 0 0 0 1 'Z:\out' abcdefgh 1 1 1234 0 1 0 7.5 1 1)
  if [ "$(cat "$win/Brenvolt.dat")" = "$expected" ]; then
    pass "Brenvolt settings typed into the window"
  else
    fail "Brenvolt settings typed into the window"
    cat -A "$win/Brenvolt.dat"
  fi
fi

section "Brenvolt: the folder chooser"
win=$(setup brenvolt-folder-win win)
rm -f "$win/Brenvolt.dat" "$win/Brenvolt-window.dat"
choose_folder() {
  # From "元ファイルのフォルダ" to "参照"; a file name in the chosen folder.
  xdotool key Tab Tab
  local before
  before=$(screen)
  xdotool key space
  if ! wait_screen_change "$before"; then
    echo "  the folder chooser did not open"
    return
  fi
  import -window root "$artifacts/Brenvolt-folder-chooser.png"
  before=$(screen)
  # (Typed keys are ASCII only: the folder has an ASCII name.)
  xdotool type --delay 40 "$(winpath "$work/ascii-dest")\\x"
  xdotool key Return
  wait_screen_change "$before" || echo "  the folder chooser did not close"
}
mkdir -p "$work/ascii-dest"
if [ "$arch" = win32 ] && [ -n "${I386_EMULATOR:-}" ]; then
  # Wine's file dialog relies on catching page faults (in its gdi32), and
  # the emulator reports some of them without a trap number: the program
  # then crashes inside Wine's dialog, in no code of ours.
  echo "SKIP: the folder chooser, a dialog of Wine's own that cannot run under $I386_EMULATOR"
elif show_window "$win" Brenvolt.exe "$artifacts/Brenvolt-folder.png" choose_folder; then
  line7=$(sed -n '7p' "$win/Brenvolt.dat" | tr -d '\r')
  if [ "$line7" = "$(winpath "$work/ascii-dest")\\" ]; then
    pass "Brenvolt folder chooser gives the folder of the chosen name"
  else
    fail "Brenvolt folder chooser: $line7"
  fi
fi

section "Brenvolt: /G asks first; the answer No"
lin=$(setup brenvolt-no-lin lin)
win=$(setup brenvolt-no-win win)
for d in "$lin" "$win"; do
  rm -f "$d/Brenvolt-window.dat"
  sed -i '16s/^0\r$/1\r/' "$d/Brenvolt.dat"  # ask before a "/G" run
done
printf 'file=%s\r\n' "$lin/site.jww" >"$lin/JWC_TEMP.TXT"
printf 'file=%s\r\n' "$(winpath "$win/site.jww")" >"$win/JWC_TEMP.TXT"
run_linux "$lin" Brenvolt /G  # without a terminal the Linux build answers No
# The question answered No, then the box that says the run was stopped.
BOX_KEYS="n Return" BOX_PICTURE=$artifacts/Brenvolt-question run_wine "$win" Brenvolt.exe /G
if [ -f "$win.box-2" ] && [ ! -f "$win.box-3" ]; then
  same_files "Brenvolt /G answered No" "$lin" "$win" 2 JWC_TEMP.TXT
else
  fail "Brenvolt /G question: not the question and its answer's box"
fi

section "Kalvoring: a read-only JWC_TEMP.TXT"
# The read-only mark would keep Jw_cad's export from being rewritten (Wine
# run as the administrator writes it all the same, but keeps the mark).
win=$(setup kalvoring-readonly-win win Kalvoring)
cp "$win/JWC_TEMP.in" "$win/JWC_TEMP.TXT"
timeout 120 "$wine" cmd /c attrib +r "$(winpath "$win/JWC_TEMP.TXT")" >/dev/null 2>&1 || true
wine_idle
readonly_mark() { timeout 120 "$wine" cmd /c attrib "$(winpath "$1")" 2>/dev/null | grep -q '^A *R'; }
if ! readonly_mark "$win/JWC_TEMP.TXT"; then
  fail "Kalvoring read-only: the mark could not be set"
else
  run_wine "$win" Kalvoring.exe 1
  if ! grep -q 'lw200' "$win/JWC_TEMP.TXT"; then
    fail "Kalvoring read-only: JWC_TEMP.TXT was not rewritten"
  elif readonly_mark "$win/JWC_TEMP.TXT"; then
    fail "Kalvoring read-only: the mark is still set"
  else
    pass "Kalvoring rewrites a read-only JWC_TEMP.TXT"
  fi
fi

section "Kalvoring: the dialog, closed by the test hook"
lin=$(setup kalvoring-window-lin lin Kalvoring)
win=$(setup kalvoring-window-win win Kalvoring)
for d in "$lin" "$win"; do
  cp "$d/JWC_TEMP.in" "$d/JWC_TEMP.TXT"
done
run_linux "$lin" Kalvoring
if show_window "$win" Kalvoring.exe "$artifacts/Kalvoring-window.png"; then
  # Closing the dialog writes neither the settings nor the exchange file.
  same_files "Kalvoring files after the dialog closed" "$lin" "$win" 2
  cmp -s "$win/JWC_TEMP.in" "$win/JWC_TEMP.TXT" || fail "Kalvoring dialog: JWC_TEMP.TXT was changed"
fi

section "Kalvoring: the dialog used with the keyboard, OK by Enter"
win=$(setup kalvoring-keys-win win Kalvoring)
kalvoring_keys() {
  # From "OK(&Y)": past "キャンセル(&N)" to the next paper, the base point below
  # "中中", then the three sizes: 2.50, a text that is no number, -1.
  local k
  for k in Tab Tab Down Tab Down Tab; do xdotool key "$k"; done
  xdotool type --delay 40 '2.50'
  xdotool key Tab
  xdotool type --delay 40 'abc'
  xdotool key Tab
  xdotool type --delay 40 -- '-1'
}
if show_window "$win" Kalvoring.exe "$artifacts/Kalvoring-keys.png" kalvoring_keys Return; then
  expected=$(printf '%s\r\n' 110 90 4 5 2.5 0.1 -0.09)
  if [ "$(cat "$win/Kalvoring.dat")" = "$expected" ]; then
    pass "Kalvoring settings typed into the dialog"
  else
    fail "Kalvoring settings typed into the dialog"
    cat -A "$win/Kalvoring.dat"
  fi
fi

# Jw_cad's external transformation runs a batch file from its own folder
# through cmd.exe, the texts the user typed appended unquoted, each followed
# by one blank; JwcadExternal.exe starts it so. The batch files must lie
# beside the programs in the Windows build.
batch_files() {
  local dir=$1
  if ! compgen -G "$windows/apps/*.BAT" >/dev/null; then
    fail "the Windows build put no batch files beside the programs"
    return 1
  fi
  cp "$windows"/apps/*.BAT "$dir/"
}
# DIR, BATCH FILE, the texts typed in Jw_cad, each whole.
run_batch() {
  local dir=$1 batch=$2
  shift 2
  run_answering "$dir" "$wine" "$windows/tests/wine/JwcadExternal.exe" "$batch" "$@"
}
batch_names=()
for f in "$windows"/apps/*.BAT; do batch_names+=("$(basename "$f")"); done

section "Kalvoring through its batch files, started as Jw_cad starts them"
lin=$(setup kalvoring-batch-lin lin Kalvoring)
win=$(setup kalvoring-batch-win win Kalvoring)
if batch_files "$win"; then
  for d in "$lin" "$win"; do
    mv "$d/Brenvolt-window.dat" "$d/Brenvolt.dat"  # frame numbers in columns
  done
  # Batch file, run mode, the texts typed in Jw_cad. The Linux program is
  # given each text whole, as the name or count meant: the batch file with
  # Jw_cad's blanks and cmd.exe's splitting must come to the same commands.
  uses=("Kalvoring1.BAT|1" "Kalvoring2.BAT|2" "Kalvoring3.BAT|3|0|0" "Kalvoring3.BAT|3|2|1"
    "Kalvoring4.BAT|4|PLAN" "Kalvoring4.BAT|4|平面図" "Kalvoring5.BAT|5|立面図" "Kalvoring4.BAT|4|a b"
    "Kalvoring5.BAT|5|a,b" "Kalvoring6.BAT|6")
  for i in "${!uses[@]}"; do
    IFS='|' read -r -a use <<<"${uses[$i]}"
    texts=("${use[@]:2}")
    for d in "$lin" "$win"; do
      cp "$d/JWC_TEMP.in" "$d/JWC_TEMP.TXT"
    done
    run_linux "$lin" Kalvoring "${use[1]}" "${texts[@]}"
    run_batch "$win" "${use[0]}" "${texts[@]}"
    # A refused name ends with its box, every other use with none.
    same_boxes "${uses[$i]}" "$lin" "$win" カルヴォリング
    for d in "$lin" "$win"; do
      mv "$d/JWC_TEMP.TXT" "$d/batch-$i.TXT"
      cp "$d/Kalvoring.dat" "$d/settings-$i.dat"
    done
  done
  same_files "Kalvoring batch files 1 to 6" "$lin" "$win" 0 "${batch_names[@]}"
  # What the user asked for, whatever the Linux program does: a frame, two
  # tiles for the counts 2 and 1, the names typed, a name with a blank or a
  # comma refused, the numbers.
  holds() { iconv -f CP932 -t UTF-8 "$1" | grep -qF -- "$2"; }
  lacks() { ! holds "$@"; }
  sides() { grep -cE '^-?[0-9.]+ -?[0-9.]+ -?[0-9.]+ -?[0-9.]+'$'\r''$' "$1" || true; }
  check() {
    local use=${uses[$1]} what=$2
    shift 2
    if "$@"; then pass "$use: $what"; else fail "$use: $what"; fi
  }
  check 0 "one frame" test "$(sides "$win/batch-0.TXT")" = 4
  check 3 "two tiles" test "$(sides "$win/batch-3.TXT")" = 8
  check 4 "the name typed" holds "$win/batch-4.TXT" '"【名】PLAN'$'\r'
  check 5 "a Japanese name" holds "$win/batch-5.TXT" '"【名】平面図'$'\r'
  check 6 "a name with its layers" holds "$win/batch-6.TXT" '"【名】立面図【Ｌ】'
  check 7 "a blank refused" lacks "$win/batch-7.TXT" '【名】'
  check 8 "a comma refused" lacks "$win/batch-8.TXT" '【名】'
  check 9 "the numbers" holds "$win/batch-9.TXT" ' 1 0 "1'$'\r'
fi

section "Kalvoring7.BAT: the dialog, closed by the test hook"
lin=$(setup kalvoring-batch7-lin lin Kalvoring)
win=$(setup kalvoring-batch7-win win Kalvoring)
if batch_files "$win"; then
  for d in "$lin" "$win"; do
    cp "$d/JWC_TEMP.in" "$d/JWC_TEMP.TXT"
  done
  run_linux "$lin" Kalvoring 7
  if show_window "$win" Kalvoring7.BAT "$artifacts/Kalvoring7-bat.png"; then
    # Jw_cad finds its own file, which begins with "hq": nothing was run.
    same_files "Kalvoring7.BAT leaves the files as they were" "$lin" "$win" 0 "${batch_names[@]}"
    cmp -s "$win/JWC_TEMP.in" "$win/JWC_TEMP.TXT" || fail "Kalvoring7.BAT: JWC_TEMP.TXT was changed"
  fi
fi

section "BrenvoltG.BAT: the drawing of file="
lin=$(setup brenvolt-batch-lin lin)
win=$(setup brenvolt-batch-win win)
if batch_files "$win"; then
  rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
  # As Jw_cad writes it with "#hf": "hq" first, the path after "file=".
  printf 'hq\r\nfile=%s\r\n' "$lin/図面.jww" | iconv -f UTF-8 -t CP932 >"$lin/JWC_TEMP.TXT"
  printf 'hq\r\nfile=%s\r\n' "$(winpath "$win/図面.jww")" | iconv -f UTF-8 -t CP932 >"$win/JWC_TEMP.TXT"
  cp "$win/JWC_TEMP.TXT" "$work/brenvolt-batch.TXT"
  run_linux "$lin" Brenvolt /G
  run_batch "$win" BrenvoltG.BAT
  same_files "BrenvoltG.BAT" "$lin" "$win" 3 JWC_TEMP.TXT "${batch_names[@]}"
  cmp -s "$work/brenvolt-batch.TXT" "$win/JWC_TEMP.TXT" || fail "BrenvoltG.BAT: JWC_TEMP.TXT was changed"
fi

# A run of the Windows programs that fails ends with one box, whose text is
# what the Linux build prints on standard error (the same run's, there), and
# which Enter closes; the files stay as the Linux build leaves them. Each
# kind of box once, photographed.
section "Windows: a failed run ends with a box"
box_case() {
  local name=$1 lin=$2 win=$3 caption=$4 picture=$5
  shift 5
  # The artifacts outlive a run: only this run's pictures count.
  rm -f "$artifacts/$picture"-*.png
  BOX_PICTURE=$artifacts/$picture "$@"
  if compgen -G "$artifacts/$picture-*.png" >/dev/null; then
    same_boxes "$name" "$lin" "$win" "$caption"
  else
    fail "$name: no box photographed"
  fi
}

# Kalvoring's number check in a drawing without frames (the box caption is
# the program's, with no window of its own on the screen).
lin=$(setup box-kalvoring-lin lin Kalvoring)
win=$(setup box-kalvoring-win win Kalvoring)
for d in "$lin" "$win"; do
  printf 'hq\r\nlg1\r\nly2 1\r\nlc1\r\nlt1\r\nlw0\r\n10 10 100 100\r\n' >"$d/JWC_TEMP.TXT"
done
run_linux "$lin" Kalvoring 6
box_case "Kalvoring 6 without frames" "$lin" "$win" カルヴォリング Kalvoring-box run_wine "$win" Kalvoring.exe 6
same_files "Kalvoring 6 without frames" "$lin" "$win" 0

# Brenvolt "/G" (BrenvoltG.BAT): a drawing cut short, and no JWC_TEMP.TXT.
lin=$(setup box-g-lin lin)
win=$(setup box-g-win win)
for d in "$lin" "$win"; do
  rm -f "$d/Brenvolt-window.dat"
  head -c 3000 "$d/図面.jww" >"$d/cut.jww"
done
printf 'hq\r\nfile=%s\r\n' "$lin/cut.jww" >"$lin/JWC_TEMP.TXT"
printf 'hq\r\nfile=%s\r\n' "$(winpath "$win/cut.jww")" >"$win/JWC_TEMP.TXT"
run_linux "$lin" Brenvolt /G
box_case "Brenvolt /G, a drawing cut short" "$lin" "$win" ブレンボルト BrenvoltG-box run_wine "$win" Brenvolt.exe /G
same_files "Brenvolt /G, a drawing cut short" "$lin" "$win" 3 JWC_TEMP.TXT
rm -f "$lin/JWC_TEMP.TXT" "$win/JWC_TEMP.TXT"
run_linux "$lin" Brenvolt /G
run_wine "$win" Brenvolt.exe /G
same_boxes "Brenvolt /G without JWC_TEMP.TXT" "$lin" "$win" ブレンボルト

# Drawings dropped onto Brenvolt's window (the backend's test hook drops
# them once the window is shown): the box over the window, which stays open
# until the test hook closes it.
lin=$(setup box-drop-lin lin)
win=$(setup box-drop-win win)
for d in "$lin" "$win"; do
  rm -f "$d/Brenvolt-window.dat"
  head -c 3000 "$d/図面.jww" >"$d/cut.jww"
done
run_linux "$lin" Brenvolt "$lin/cut.jww" "$lin/site.jww"
shown=$work/box-drop.shown
rm -f "$shown"
close_window() { rm -f "$shown"; }
BOX_ANSWERED=close_window box_case "Brenvolt window, a drop" "$lin" "$win" ブレンボルト Brenvolt-drop-box \
  run_answering "$win" env VCL_TEST_SHOWN_SIGNAL="$(winpath "$shown")" \
  VCL_TEST_DROP="$(winpath "$win/cut.jww")|$(winpath "$win/site.jww")" "$wine" "$win/Brenvolt.exe"
same_files "Brenvolt window, a drop" "$lin" "$win" 4

if [ "$failures" -gt 0 ]; then
  echo "== Wine tests: $failures failed"
  exit 1
fi
echo "== Wine tests passed ($SECONDS s)"
