# The probes of what the Wine tests need, sourced by run.sh: each tries one
# thing for real, bounded in time, and on failure leaves its reason in
# probe_reason. Under an emulator any of them may fail (qemu 10 on some hosts
# shows our windows but never paints them); the groups of cases that need a
# failed probe are skipped, not waited out.

probe_reason=

# A program runs and returns its code (the batch files' starter, called
# without a batch file, ends with 2).
probe_runs() {
  local rc=0
  timeout 120 "$wine" "$windows/tests/wine/JwcadExternal.exe" </dev/null >"$work/probe-runs.out" 2>&1 || rc=$?
  wine_idle
  [ "$rc" = 2 ] && return 0
  probe_reason="a program ended with $rc, not its own code 2"
  return 1
}

# Brenvolt separates a drawing given on its command line and ends with 0: it
# makes its window (a form of our platform layer) without showing it, which
# fails where Wine's desktop cannot run (qemu 7.2 on some hosts).
probe_form() {
  local dir=$work/probe-form rc=0
  mkdir -p "$dir"
  "$linux/tests/wine/wine_fixtures" "$dir"
  rm -f "$dir/Brenvolt-window.dat"
  cp "$windows/apps/Brenvolt.exe" "$dir/"
  (cd "$dir" && timeout 120 "$wine" "$dir/Brenvolt.exe" "$(winpath "$dir/site.jww")" </dev/null \
    >"$dir.stdout" 2>&1) || rc=$?
  wine_idle
  if [ "$rc" != 0 ]; then
    probe_reason="Brenvolt with a drawing ended with $rc, not 0"
  elif [ "$(cd "$dir" && ls -1 -- *.jww | wc -l)" -le 3 ]; then
    probe_reason="Brenvolt with a drawing wrote no drawing"
  fi
  [ -z "$probe_reason" ]
}

# PID, SECONDS: true when the process ends within that time.
ends_within() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# FILE, SECONDS, PID: true when the file appears within that time while the
# process runs.
appears_within() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    [ -e "$1" ] && return 0
    kill -0 "$3" 2>/dev/null || break
    sleep 0.1
  done
  [ -e "$1" ]
}

# A message box is shown and Enter closes it: Kalvoring's frame numbers in a
# drawing without frames.
probe_box() {
  local dir=$work/probe-box note=$work/probe-box.note
  mkdir -p "$dir"
  cp "$windows/apps/Kalvoring.exe" "$dir/"
  printf 'hq\r\nlg1\r\nly2 1\r\nlc1\r\nlt1\r\nlw0\r\n10 10 100 100\r\n' >"$dir/JWC_TEMP.TXT"
  (cd "$dir" && VCL_TEST_BOX_SIGNAL=$(winpath "$note") timeout 150 "$wine" "$dir/Kalvoring.exe" 6 </dev/null \
    >"$dir.stdout" 2>&1) &
  local pid=$!
  if ! appears_within "$note" 60 "$pid"; then
    probe_reason="no message box was shown within 60 s"
  else
    sleep 1
    xdotool key Return
    ends_within "$pid" 30 || probe_reason="the message box took no key (Enter) within 30 s"
  fi
  finish_probe "$pid" "$artifacts/probe-box.png"
}

# A window of our platform layer is shown, painted and takes keys:
# Kalvoring's dialog, whose OK (Enter) writes its settings.
probe_window() {
  local dir=$work/probe-window signal=$work/probe-window.shown picture=$artifacts/probe-window.png
  mkdir -p "$dir"
  cp "$windows/apps/Kalvoring.exe" "$dir/"
  local before
  before=$(screen)
  (cd "$dir" && VCL_TEST_SHOWN_SIGNAL=$(winpath "$signal") timeout 150 "$wine" "$dir/Kalvoring.exe" </dev/null \
    >"$dir.stdout" 2>&1) &
  local pid=$!
  if ! appears_within "$signal" 60 "$pid"; then
    probe_reason="the dialog was not shown within 60 s"
  else
    sleep 2
    import -window root "$picture"
    if ! painted "$picture"; then
      probe_reason="the dialog was shown but not painted"
    else
      xdotool key Return
      if ! ends_within "$pid" 30 || [ ! -f "$dir/Kalvoring.dat" ]; then
        probe_reason="the dialog took no key (Enter for OK) within 30 s"
      fi
    fi
  fi
  finish_probe "$pid" "$picture"
}

# The end of a probe: its program is stopped, Wine made idle; true when no
# reason was given.
finish_probe() {
  local pid=$1 picture=$2
  if [ -n "$probe_reason" ]; then
    [ -f "$picture" ] || import -window root "$picture" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    "$wineserver" -k 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  wine_idle
  [ -z "$probe_reason" ]
}

# PICTURE: true when Kalvoring's dialog on it is painted, not only framed:
# its notes in red (the caption, frame and desktop that Wine draws hold none).
painted() {
  local red
  red=$(convert "$1" -fill black +opaque 'rgb(255,0,0)' -fill white -opaque 'rgb(255,0,0)' -format '%[fx:int(mean*w*h)]' info:)
  [ "${red:-0}" -gt 500 ]
}
