# Helpers of the Windows programs' runs under Wine, sourced by run.sh: the
# results, the prefix, the runs of both builds and their comparison, windows
# on the screen. They read run.sh's variables: linux, windows, artifacts,
# work, wine, wineserver, arch.

# A heading, with the seconds since the start: under the emulator a Wine
# start takes seconds, and the log shows where the time goes. The folders
# of the cases before it are no longer the current ones.
section() {
  echo "== $1 ($SECONDS s)"
  lin=
  win=
}

failures=0
passes=0
pass() {
  echo "PASS: $1"
  passes=$((passes + 1))
}
# A failure keeps what there is to read afterwards: the screen at that
# moment and the current case's folders, with what each run printed and
# each box noted, in ARTIFACTS/failed/.
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
  local keep
  keep=$artifacts/failed/$(printf '%02d' "$failures")-$(printf '%s' "$1" | tr -c 'A-Za-z0-9._-' '-' | cut -c1-60)
  mkdir -p "$keep"
  import -window root "$keep/screen.png" 2>/dev/null || true
  local d
  for d in ${lin:+"$lin"} ${win:+"$win"}; do
    [ -d "$d" ] || continue
    cp -r "$d" "$keep/" 2>/dev/null || true
    cp "$d".stdout "$d".stderr "$d".box-* "$keep/" 2>/dev/null || true
  done
  echo "  kept in $keep"
}
skip() { echo "SKIP: $1"; }

# A Unix path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# One value of the prefix's registry, as "reg add" takes it.
reg() { timeout 120 "$wine" reg add "$@" /f >/dev/null 2>&1; }

# Waits until no program of the prefix runs. Under the emulator, Wine's own
# helpers may hang after the program has ended (a crash of theirs that the
# emulator does not deliver): nothing waits on them, they are ended at once.
# Elsewhere one left hanging is stopped after a while, so that a test fails
# instead of the whole run waiting.
wine_idle() {
  if [ -n "${I386_EMULATOR:-}" ]; then
    "$wineserver" -k 2>/dev/null || true
    timeout 20 "$wineserver" -w 2>/dev/null || true
  elif ! timeout 60 "$wineserver" -w; then
    echo "  Wine programs still running after 60 s: stopped"
    "$wineserver" -k 2>/dev/null || true
  fi
}

# Makes the prefix WINEPREFIX with the settings the tests need; a start that
# hangs or leaves no prefix is thrown away and made anew, three times at
# most. False when no prefix could be made.
make_prefix() {
  local attempt log
  for attempt in 1 2 3; do
    rm -rf "$WINEPREFIX"
    log=$work/wineboot-$attempt.log
    if timeout 240 "$wine" wineboot -i >"$log" 2>&1; then
      wine_idle
      if [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ] &&
        prefix_settings; then
        return 0
      fi
    fi
    "$wineserver" -k 2>/dev/null || true
    mkdir -p "$artifacts/failed" && cp "$log" "$artifacts/failed/" 2>/dev/null || true
    echo "  the prefix was not made (attempt $attempt, its log kept in $artifacts/failed)"
  done
  return 1
}

# The settings of the prefix, in one start of regedit:
# - a program that crashes ends there and then, with a failure: no debugger
#   is named (winedbg is also kept from starting by WINEDLLOVERRIDES, from the
#   prefix's very first start on, since it can hang under the emulator);
# - a virtual desktop, so that Wine draws the windows' frames and captions
#   itself;
# - the programs' font "ＭＳ ゴシック" and the captions' Japanese from the IPA
#   Gothic font.
prefix_settings() {
  local file=$work/settings.reg face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n'
    printf '"Debugger"="no-debugger.exe"\r\n"Auto"="1"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="800x600"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"ＭＳ ゴシック"="IPAGothic"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    # REG_MULTI_SZ "ipag.ttf", "IPAGothic", in UTF-16.
    for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
      printf '"%s"=hex(7):%s\r\n' "$face" \
        "$(printf 'ipag.ttf\0IPAGothic\0\0' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' |
          sed 's/^,//;s/,$//')"
    done
  } | iconv -f UTF-8 -t UTF-16 >"$file"
  timeout 120 "$wine" regedit /S "$(winpath "$file")" >/dev/null 2>&1 || return 1
  # The caption buttons' symbols (package fonts-wine), where this Wine does
  # not look for them itself.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  wine_idle
  grep -q 'no-debugger.exe' "$WINEPREFIX/system.reg" && grep -q 'IPAGothic' "$WINEPREFIX/user.reg"
}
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

# FILE, NAME, VALUE: the line of Brenvolt.dat that holds the option NAME
# set to VALUE (no "/" in it). The program's own layout says which line that
# is (wine_fixtures --settings-line); an unknown name fails the run.
set_setting() {
  local line
  line=$("$linux/tests/wine/wine_fixtures" --settings-line "$2") || return 1
  sed -i "${line}s/.*/$3\r/" "$1"
}
# FILE, NAME: the value of that line, without its line end.
setting() {
  local line
  line=$("$linux/tests/wine/wine_fixtures" --settings-line "$2") || return 1
  sed -n "${line}p" "$1" | tr -d '\r'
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
# The names of the batch files of the Windows build.
batch_names=()
for f in "$windows"/apps/*.BAT; do batch_names+=("$(basename "$f")"); done

# A run of the Windows programs that fails ends with one box, whose text is
# what the Linux build prints on standard error (the same run's, there), and
# which Enter closes: NAME, LIN, WIN, CAPTION, PICTURE, then the run.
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

# Kalvoring through its batch files, as Jw_cad starts them, in the folders
# lin and win, once for each of the global uses ("BATCH|MODE|TEXT|..."): the
# Linux program is given each text whole, as the name or count meant, so the
# batch file with Jw_cad's blanks and cmd.exe's splitting must come to the
# same commands and the same boxes. Each use's commands are kept as
# batch-N.TXT, its settings as settings-N.dat; then both folders must hold
# the same files. NAME names the comparison.
batch_uses() {
  local name=$1 i d use texts
  for d in "$lin" "$win"; do
    mv "$d/Brenvolt-window.dat" "$d/Brenvolt.dat"  # frame numbers in columns
  done
  for i in "${!uses[@]}"; do
    IFS='|' read -r -a use <<<"${uses[$i]}"
    texts=("${use[@]:2}")
    for d in "$lin" "$win"; do
      cp "$d/JWC_TEMP.in" "$d/JWC_TEMP.TXT"
    done
    run_linux "$lin" Kalvoring "${use[1]}" "${texts[@]}"
    run_batch "$win" "${use[0]}" "${texts[@]}"
    same_boxes "${uses[$i]}" "$lin" "$win" カルヴォリング
    for d in "$lin" "$win"; do
      mv "$d/JWC_TEMP.TXT" "$d/batch-$i.TXT"
      cp "$d/Kalvoring.dat" "$d/settings-$i.dat"
    done
  done
  same_files "$name" "$lin" "$win" 0 "${batch_names[@]}"
}
# What the user asked for of use N, whatever the Linux program does: N, what,
# then the test.
holds() { iconv -f CP932 -t UTF-8 "$1" | grep -qF -- "$2"; }
lacks() { ! holds "$@"; }
sides() { grep -cE '^-?[0-9.]+ -?[0-9.]+ -?[0-9.]+ -?[0-9.]+'$'\r''$' "$1" || true; }
check() {
  local use=${uses[$1]} what=$2
  shift 2
  if "$@"; then pass "$use: $what"; else fail "$use: $what"; fi
}
