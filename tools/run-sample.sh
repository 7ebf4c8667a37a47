#!/usr/bin/env bash
# Builds Brenvolt and the sample drawing, separates the sample into a new
# temporary folder and lists what it wrote. On Debian it installs what the
# build needs when something is missing.
#   bash tools/run-sample.sh [build-folder]     (default: build-sample, without tests)
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
if [ ${#need[@]} -gt 0 ]; then
  sudo=; [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${need[@]}" || {
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${need[@]}"
  }
fi

build=${1:-build-sample}
if [ $# -eq 0 ]; then
  cmake -S . -B "$build" -DJWW_TESTS=OFF >/dev/null
else
  cmake -S . -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target Brenvolt MakeSampleDrawing >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/brenvolt-sample.XXXXXX")
"$build/tools/MakeSampleDrawing" "$out/sample.jww"
# Brenvolt keeps its settings beside itself: run a copy so that earlier
# settings of the build folder do not change the result.
cp "$build/apps/Brenvolt" "$out/Brenvolt"
"$out/Brenvolt" "$out/sample.jww" </dev/null
rm -f "$out/Brenvolt" "$out/Brenvolt.dat"
echo "== written into $out:"
ls -l "$out"
