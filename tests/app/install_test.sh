#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game from an unrelated folder: it
# must find its installed assets, and keep saves in --data-dir or else under $XDG_DATA_HOME.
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
for f in bin/nozzle share/nozzle/assets/project.json share/nozzle/assets/sprites/icon_256.png \
         share/applications/nozzle.desktop share/icons/hicolor/256x256/apps/nozzle.png \
         share/icons/hicolor/64x64/apps/nozzle.png; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
grep -qx "Exec=nozzle" "$prefix/share/applications/nozzle.desktop" || fail "the desktop entry does not start nozzle"
grep -qx "Icon=nozzle" "$prefix/share/applications/nozzle.desktop" || fail "the desktop entry names no icon"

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
run env XDG_DATA_HOME="$work/xdg" "$prefix/bin/nozzle" --headless --frames 30
grep -qF "saves in $work/xdg/nozzle" <<<"$output" || fail "saves not under \$XDG_DATA_HOME/nozzle"
[[ -d "$work/xdg/nozzle" ]] || fail "no data folder made under \$XDG_DATA_HOME"
echo "install_test.sh: installed into $prefix and ran from $work/elsewhere"
