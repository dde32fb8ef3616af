#!/usr/bin/env bash
# The level editor driven by input scripts on a copy of the assets: a move is saved as the
# hand-made expected file, an undone move leaves the file byte for byte as it was, a redone one is
# saved again, and the pilot's verdict turns to stuck when a wall goes across its way and back when
# the wall is undone; inside a template instance a move and a field are saved as the instance's
# overrides (a refused value among them), the template's file stays as it was, and an undo inside
# takes back the last change there.
# usage: editor_session.sh WORKDIR FIXTURES ASSETS PROGRAM
set -euo pipefail
dir="$1"
fixtures="$2"
assets="$3"
program="$4"
rm -rf "$dir"
mkdir -p "$dir"

# run NAME SCRIPT [SCENE]: a fresh copy of the assets with the fixture level (EditorFixture unless
# SCENE), edited by SCRIPT.
run() {
  local scene="${3:-EditorFixture}"
  rm -rf "$dir/$1"
  mkdir -p "$dir/$1"
  cp -r "$assets" "$dir/$1/assets"
  cp "$fixtures/$scene.json" "$dir/$1/assets/scenes/$scene.json"
  NOZZLE_ASSETS="$dir/$1/assets" "$program" --headless --editor --scene "$scene" \
    --input "$fixtures/$2" --data-dir "$dir/$1/data" >"$dir/$1/log" 2>&1
}
fail() {
  echo "editor_session.sh: $1" >&2
  exit 1
}

run moved select_move_save.txt
cmp "$dir/moved/assets/scenes/EditorFixture.json" "$fixtures/EditorFixture.moved.json" ||
  fail "the saved move is not the expected file"

run undone move_undo_save.txt
cmp "$dir/undone/assets/scenes/EditorFixture.json" "$fixtures/EditorFixture.json" ||
  fail "an undone move changed the file"

run redone move_undo_redo_save.txt
cmp "$dir/redone/assets/scenes/EditorFixture.json" "$fixtures/EditorFixture.moved.json" ||
  fail "the redone move is not the expected file"

run wall wall_across_the_path.txt
verdicts="$(grep -o 'editor: pilot [a-z]*' "$dir/wall/log" | tr '\n' ' ')"
[[ "$verdicts" == "editor: pilot reached editor: pilot stuck editor: pilot reached " ]] ||
  fail "verdicts before, with and after the wall: '$verdicts' (log: $dir/wall/log)"
run inside step_in_move_out_save.txt EditorInside
cmp "$dir/inside/assets/scenes/EditorInside.json" "$fixtures/EditorInside.stepped.json" ||
  fail "the changes inside the instance are not the expected overrides"
grep -q 'refused: .*sortingOrder: "7a" is not a JSON value' "$dir/inside/log" || fail "the bad value was not refused"
cmp "$dir/inside/assets/templates/level/CheckPoint.json" "$assets/templates/level/CheckPoint.json" ||
  fail "the template's file was written"

run inside_undone double_click_undo_save.txt EditorInside
saved="$(tr -d '\n ' <"$dir/inside_undone/assets/scenes/EditorInside.json")"
[[ "$saved" == *'"position":[6,2,0],"overrides":[{"object":"Lowered","position":[1,-0.5,0]}]'* ]] ||
  fail "a double-click, two moves inside and one undo did not leave one move as the override"
echo "editor_session.sh: move, undo, redo, the pilot's verdicts and the changes inside an instance as expected"
