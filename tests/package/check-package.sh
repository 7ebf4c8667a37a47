#!/usr/bin/env bash
# Checks the Windows users' archive (the package target of a Windows build):
# one folder named as the archive, holding exactly the two programs of the
# build, the batch files of jwcad/ byte for byte, and the guide, which must
# be Shift-JIS with CR LF line ends and say what docs/使い方.txt says.
#
#   tests/package/check-package.sh WINDOWS_BUILD
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$(dirname "$0")/../..")

# The name this build gives its archive: one of an earlier version may lie
# beside it.
top=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" 2>/dev/null || true)
zip=$build/$top.zip
if [ -z "$top" ] || [ ! -f "$zip" ]; then
  echo "FAIL: no archive ${top:-Brenvolt-Kalvoring-*}.zip in $build"
  exit 1
fi
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

expected=$(
  printf '%s\n' Brenvolt.exe Kalvoring.exe 使い方.txt
  (cd "$source/jwcad" && ls -1 -- *.BAT)
)
expected=$(sed "s|^|$top/|" <<<"$expected" | LC_ALL=C sort)
actual=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "the archive's files"
  diff <(echo "$expected") <(echo "$actual") || true
fi

work=$(mktemp -d /tmp/package-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
for f in Brenvolt.exe Kalvoring.exe; do
  cmp -s "$build/apps/$f" "$work/$top/$f" || fail "$f is not the build's"
done
for f in "$source"/jwcad/*.BAT; do
  cmp -s "$f" "$work/$top/$(basename "$f")" || fail "$(basename "$f") is not jwcad/'s"
done

guide=$work/$top/使い方.txt
if [ -f "$guide" ]; then
  lines=$(tr -cd '\n' <"$guide" | wc -c)
  crlf=$(grep -c $'\r$' "$guide" || true)
  crs=$(tr -cd '\r' <"$guide" | wc -c)
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ "$crs" = "$lines" ] && [ "$(tail -c 2 "$guide" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
    fail "使い方.txt: not every line ends with CR LF ($lines lines, $crlf with CR LF, $crs CRs)"
  if ! iconv -f CP932 -t UTF-8 "$guide" >"$work/guide.utf8"; then
    fail "使い方.txt: not Shift-JIS"
  elif ! cmp -s <(tr -d '\r' <"$work/guide.utf8") <(tr -d '\r' <"$source/docs/使い方.txt"); then
    fail "使い方.txt: not what docs/使い方.txt says"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "== package: $failures failed"
  exit 1
fi
echo "PASS: $(basename "$zip"): $(wc -l <<<"$actual") files, the guide in Shift-JIS with CR LF"
