# The cases of the group "files" of the Wine tests, sourced by run.sh: what the
# programs write in runs that end without a message box, started from the
# command line, with "/G" and through their batch files, as Jw_cad starts
# them, compared byte for byte with the Linux build. They need only a program
# that runs.

section "Brenvolt: drawings on the command line"
lin=$(setup brenvolt-drawings-lin lin)
win=$(setup brenvolt-drawings-win win)
rm -f "$lin/Brenvolt-window.dat" "$win/Brenvolt-window.dat"
run_linux "$lin" Brenvolt "$lin/図面.jww" "$lin/site.jww"
run_wine "$win" Brenvolt.exe "$(winpath "$win/図面.jww")" "$(winpath "$win/site.jww")"
same_files "Brenvolt with two drawings" "$lin" "$win" 4
same_boxes "Brenvolt with two drawings" "$lin" "$win" ブレンボルト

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

section "Brenvolt: printing through the Jw_cad of the registry"
win=$(setup brenvolt-print-win win)
rm -f "$win/Brenvolt-window.dat"
mkdir -p "$work/jwcad"
cp "$windows/tests/wine/FakeJwcad.exe" "$work/jwcad/Jw_win.exe"
reg 'HKCR\Jwwin.Document\shell\open\command' /ve /d "$(winpath "$work/jwcad/Jw_win.exe") \"%1\""
wine_idle
sed -i '12s/^0\r$/1\r/' "$win/Brenvolt.dat"  # print after separating
sources=$(cd "$win" && ls -1 -- *.jww)
run_wine "$win" Brenvolt.exe "$(winpath "$win/図面.jww")"
# One start per written drawing, each with /p and the drawing's quoted path.
printed=$( (cat "$work"/jwcad/started-*.txt 2>/dev/null || true) | sed -n 's/.* \/p "\([^"]*\)".*/\1/p' | sort)
# The drawings written: those that were not there before the run.
written=$(cd "$win" && for f in *.jww; do
  grep -qxF "$f" <<<"$sources" || { winpath "$win/$f" && echo; }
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

section "Kalvoring through its batch files, started as Jw_cad starts them"
lin=$(setup kalvoring-batch-lin lin Kalvoring)
win=$(setup kalvoring-batch-win win Kalvoring)
if batch_files "$win"; then
  uses=("Kalvoring1.BAT|1" "Kalvoring2.BAT|2" "Kalvoring3.BAT|3|0|0" "Kalvoring3.BAT|3|2|1"
    "Kalvoring4.BAT|4|PLAN" "Kalvoring4.BAT|4|平面図" "Kalvoring5.BAT|5|立面図" "Kalvoring6.BAT|6")
  batch_uses "Kalvoring batch files 1 to 6"
  # A frame, two tiles for the counts 2 and 1, the names typed, the numbers.
  check 0 "one frame" test "$(sides "$win/batch-0.TXT")" = 4
  check 3 "two tiles" test "$(sides "$win/batch-3.TXT")" = 8
  check 4 "the name typed" holds "$win/batch-4.TXT" '"【名】PLAN'$'\r'
  check 5 "a Japanese name" holds "$win/batch-5.TXT" '"【名】平面図'$'\r'
  check 6 "a name with its layers" holds "$win/batch-6.TXT" '"【名】立面図【Ｌ】'
  check 7 "the numbers" holds "$win/batch-7.TXT" ' 1 0 "1'$'\r'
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
