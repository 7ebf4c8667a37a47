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
