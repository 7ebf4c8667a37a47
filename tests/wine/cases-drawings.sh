# The cases of the group "drawings" of the Wine tests, sourced by run.sh: what
# Brenvolt writes in runs that end without a message box, started from the
# command line, with "/G" and through BrenvoltG.BAT, compared byte for byte
# with the Linux build. They need a program that runs and a form of ours
# that can be made (Brenvolt makes its window without showing it).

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
set_setting "$win/Brenvolt.dat" PrintAfter 1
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
