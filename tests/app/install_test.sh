#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game from an unrelated folder: it
# must find its installed assets, and keep saves in --data-dir or else under $XDG_DATA_HOME (and
# its preferences under $XDG_CONFIG_HOME).
# usage: install_test.sh CMAKE BUILD_DIR WORK_DIR
set -uo pipefail
cmake="$1"
build="$2"
work="$3"
prefix="$work/prefix"
fail() {
  echo "install_test.sh: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/elsewhere"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
id=io.github.nozzle_game.Nozzle
files=(bin/nozzle share/nozzle/assets/project.json share/nozzle/assets/sprites/icon_256.png
       "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/nozzle.6
       share/doc/nozzle/LICENSE)
for size in 16 32 48 64 128 256 512; do files+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${files[@]}"; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
[[ -e "$prefix/share/nozzle/assets/scenes/dev" ]] && fail "the developer scenes were installed"
grep -qx "Exec=nozzle" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start nozzle"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names no icon"
# No path of the source or build tree in a release program (it finds its content relative to
# itself); a debug build's debugging information names its sources.
if grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"; then
  source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  grep -qaF "$source_dir" "$prefix/bin/nozzle" && fail "the program holds the build path $source_dir"
fi

cd "$work/elsewhere" || fail "no work folder"
run() {
  output="$(env -u NOZZLE_ASSETS "$@" 2>&1 </dev/null)"
  code=$?
  printf '%s\n' "$output"
  [[ $code == 0 ]] || fail "exit code $code from $*"
  grep -qF "assets $prefix/share/nozzle/assets" <<<"$output" || fail "the installed game did not use its installed assets"
}
run "$prefix/bin/nozzle" --headless --frames 30 --data-dir "$work/saves"
grep -qF "saves in $work/saves" <<<"$output" || fail "saves not in --data-dir"
run env XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/config" "$prefix/bin/nozzle" --headless --frames 30
grep -qF "saves in $work/xdg/nozzle" <<<"$output" || fail "saves not under \$XDG_DATA_HOME/nozzle"
[[ -d "$work/xdg/nozzle" ]] || fail "no data folder made under \$XDG_DATA_HOME"
[[ -d "$work/config/nozzle" ]] || fail "no config folder made under \$XDG_CONFIG_HOME"
echo "install_test.sh: installed into $prefix and ran from $work/elsewhere"
