# The cases of the group "boxes" of the Wine tests, sourced by run.sh: the message
# boxes that runs without a window of their own end with, each compared with
# what the Linux build printed on standard error, and what those runs write.
# They need message boxes that are shown and take Enter.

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


section "Kalvoring through its batch files: names refused"
lin=$(setup kalvoring-refused-lin lin Kalvoring)
win=$(setup kalvoring-refused-win win Kalvoring)
if batch_files "$win"; then
  uses=("Kalvoring4.BAT|4|a b" "Kalvoring5.BAT|5|a,b")
  batch_uses "Kalvoring batch files, names refused"
  check 0 "a blank refused" lacks "$win/batch-0.TXT" '【名】'
  check 1 "a comma refused" lacks "$win/batch-1.TXT" '【名】'
fi

section "Windows: a failed run ends with a box"
# Each kind of box once, photographed; the files stay as the Linux build
# leaves them.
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

section "Brenvolt: name texts that name nothing, each said in the box"
lin=$(setup names-lin lin)
win=$(setup names-win win)
rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
run_linux "$lin" Brenvolt "$lin/names.jww"
box_case "Brenvolt, name texts that name nothing" "$lin" "$win" ブレンボルト Brenvolt-names-box \
  run_wine "$win" Brenvolt.exe "$(winpath "$win/names.jww")"
# The source and one output for each of the frame's first sixteen names.
same_files "Brenvolt, name texts that name nothing" "$lin" "$win" 17

section "Brenvolt: a drawing that another program holds open"
# A read failure with the system's words (which differ from Linux's), never
# "not a drawing"; the other drawing separated as on Linux.
lin=$(setup held-lin lin)
win=$(setup held-win win)
rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
cp "$lin/site.jww" "$lin/held.jww"
cp "$win/site.jww" "$win/held.jww"
run_linux "$lin" Brenvolt "$lin/図面.jww"
held=$work/held.signal
rm -f "$held"
(timeout 150 "$wine" "$windows/tests/wine/HoldFile.exe" "$(winpath "$win/held.jww")" "$(winpath "$held")" \
  </dev/null >"$work/held.out" 2>&1) &
holder=$!
if ! appears_within "$held" 60 "$holder"; then
  fail "Brenvolt, a drawing held open: the drawing could not be held"
else
  release() { rm -f "$held"; }
  BOX_ANSWERED=release run_wine "$win" Brenvolt.exe "$(winpath "$win/held.jww")" "$(winpath "$win/図面.jww")"
  release
  box=$(cat "$win".box-* 2>/dev/null | tr -d '\r' || true)
  if [ "$(compgen -G "$win.box-*" | wc -l)" = 1 ] && grep -qF '変換完了(2)　読込失敗:1' <<<"$box" &&
    grep -qE "held\.jww：読込失敗　開けません：.+" <<<"$box" && ! grep -qF 'JWW図面ではありません' <<<"$box"; then
    pass "Brenvolt, a drawing held open: one box with the read failure and the system's reason"
  else
    fail "Brenvolt, a drawing held open: not the box of a read failure"
    echo "$box"
  fi
  same_files "Brenvolt, a drawing held open" "$lin" "$win" 4
fi
wait "$holder" 2>/dev/null || true
wine_idle
