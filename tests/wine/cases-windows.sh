# The cases of the group "windows" of the Wine tests, sourced by run.sh: the programs'
# windows shown, photographed, used with the keyboard and closed, the "/G"
# question answered with a key, and drawings dropped onto Brenvolt's window.
# They need windows of our platform layer that are painted and take keys.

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

section "Brenvolt: /G asks first; the answer No"
lin=$(setup brenvolt-no-lin lin)
win=$(setup brenvolt-no-win win)
for d in "$lin" "$win"; do
  rm -f "$d/Brenvolt-window.dat"
  set_setting "$d/Brenvolt.dat" ConfirmSaved 1  # ask before a "/G" run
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

section "Brenvolt: drawings dropped onto its window"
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
