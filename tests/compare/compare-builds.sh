#!/usr/bin/env bash
# Runs two Linux builds of both programs on the same inputs, in the same
# folder one after the other (so that paths in what they write agree), and
# compares every file each run leaves, byte for byte, and the exit statuses.
# The inputs: the Wine tests' fixtures (drawings, settings, an exchange file
# in every run mode) and COUNT random drawings and exchange files from the
# second build's random_inputs. Standard output and standard error are not
# compared: messages may change where outputs may not.
#
#   tests/compare/compare-builds.sh BASE_BUILD NEW_BUILD [COUNT [SEED]]
#
# Each build folder holds apps/Brenvolt and apps/Kalvoring; NEW_BUILD also
# tests/compare/random_inputs and tests/wine/wine_fixtures. Ends with 1 when
# anything differs, naming each case.
set -euo pipefail
base=$(realpath "$1")
new=$(realpath "$2")
count=${3:-500}
seed=${4:-1}

work=$(mktemp -d /tmp/compare-builds.XXXXXX)
trap 'rm -rf "$work"' EXIT
inputs=$work/inputs
mkdir -p "$inputs" "$work/results"
"$new/tests/compare/random_inputs" "$inputs" "$count" "$seed"

# The fixtures: both drawings on the command line, "/G", and Kalvoring in
# each mode on the fixtures' exchange file.
fixtures=$work/fixtures
mkdir -p "$fixtures"
"$new/tests/wine/wine_fixtures" "$fixtures"
mkdir -p "$inputs/fx-b" "$inputs/fx-w" "$inputs/fx-g"
cp "$fixtures"/*.jww "$fixtures/Brenvolt.dat" "$inputs/fx-b/"
cp "$fixtures"/*.jww "$inputs/fx-w/"
cp "$fixtures/Brenvolt-window.dat" "$inputs/fx-w/Brenvolt.dat"
cp "$fixtures"/*.jww "$fixtures/Brenvolt.dat" "$inputs/fx-g/"
i=0
for mode in "1" "2" "3" "3 2 2" "4 平面図" "5 立面図" "4 a,b" "6" "9"; do
  d=$inputs/fx-k-$i
  mkdir -p "$d"
  cp "$fixtures/JWC_TEMP.in" "$d/JWC_TEMP.TXT"
  cp "$fixtures/Kalvoring.dat" "$fixtures/Brenvolt-window.dat" "$d/"
  mv "$d/Brenvolt-window.dat" "$d/Brenvolt.dat"
  tr ' ' '\n' <<<"$mode" | iconv -f UTF-8 -t CP932 >"$d/args"
  i=$((i + 1))
done

run=$work/run
# CASE, BUILD, RESULT FOLDER: the case's inputs in the run folder, the
# build's program beside them, the run, and what it left moved away.
run_case() {
  local name=$1 build=$2 result=$3 rc=0
  rm -rf "$run"
  cp -r "$inputs/$name" "$run"
  case $name in
    k-* | fx-k-*)
      cp "$build/apps/Kalvoring" "$run/"
      local args=()
      mapfile -t args < <(iconv -f CP932 -t UTF-8 "$run/args")
      rm "$run/args"
      (cd "$run" && timeout 60 ./Kalvoring "${args[@]}" </dev/null >/dev/null 2>&1) || rc=$?
      rm "$run/Kalvoring"
      ;;
    fx-g)
      cp "$build/apps/Brenvolt" "$run/"
      printf 'hq\r\nfile=%s\r\n' "$run/図面.jww" | iconv -f UTF-8 -t CP932 >"$run/JWC_TEMP.TXT"
      (cd "$run" && timeout 60 ./Brenvolt /G </dev/null >/dev/null 2>&1) || rc=$?
      rm "$run/Brenvolt"
      ;;
    *)
      cp "$build/apps/Brenvolt" "$run/"
      local drawings=()
      for f in "$run"/*.jww; do drawings+=("$f"); done
      (cd "$run" && timeout 60 ./Brenvolt "${drawings[@]}" </dev/null >/dev/null 2>&1) || rc=$?
      rm "$run/Brenvolt"
      ;;
  esac
  echo "$rc" >"$run/exit-status"
  mv "$run" "$result"
}

cases=0
differ=0
outputs=0
for c in "$inputs"/*/; do
  name=$(basename "$c")
  run_case "$name" "$base" "$work/results/base"
  run_case "$name" "$new" "$work/results/new"
  cases=$((cases + 1))
  outputs=$((outputs + $(find "$work/results/new" -type f | wc -l)))
  if ! diff -r "$work/results/base" "$work/results/new" >/dev/null; then
    differ=$((differ + 1))
    echo "differs: $name"
    diff -rq "$work/results/base" "$work/results/new" | sed 's/^/  /' | head -5 || true
  fi
  rm -rf "$work/results/base" "$work/results/new"
done
echo "$cases cases, $outputs files compared, $differ differing"
[ "$differ" = 0 ]
