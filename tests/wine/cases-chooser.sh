# The cases of the group "chooser" of the Wine tests, sourced by run.sh: the folder
# chooser of Brenvolt's window, a dialog of Wine's own.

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
if show_window "$win" Brenvolt.exe "$artifacts/Brenvolt-folder.png" choose_folder; then
  folder=$(setting "$win/Brenvolt.dat" SaveFolder)
  if [ "$folder" = "$(winpath "$work/ascii-dest")\\" ]; then
    pass "Brenvolt folder chooser gives the folder of the chosen name"
  else
    fail "Brenvolt folder chooser: $folder"
  fi
fi
