# The cases of the group "commands" of the Wine tests, sourced by run.sh: the commands
# Kalvoring writes into JWC_TEMP.TXT, also through its batch files as Jw_cad
# starts them, compared byte for byte with the Linux build. They need only a
# program that runs.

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
