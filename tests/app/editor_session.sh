#!/usr/bin/env bash
# The level editor driven by input scripts on a copy of the assets: a move is saved as the
# hand-made expected file, an undone move leaves the file byte for byte as it was, a redone one is
# saved again, and the pilot's verdict turns to stuck when a wall goes across its way and back when
# the wall is undone.
# usage: editor_session.sh WORKDIR FIXTURES ASSETS PROGRAM
set -euo pipefail
dir="$1"
fixtures="$2"
assets="$3"
program="$4"
rm -rf "$dir"
mkdir -p "$dir"

# run NAME SCRIPT: a fresh copy of the assets with the fixture level, edited by SCRIPT.
run() {
  rm -rf "$dir/$1"
  mkdir -p "$dir/$1"
  cp -r "$assets" "$dir/$1/assets"
  cp "$fixtures/EditorFixture.json" "$dir/$1/assets/scenes/EditorFixture.json"
  NOZZLE_ASSETS="$dir/$1/assets" "$program" --headless --editor --scene EditorFixture \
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
echo "editor_session.sh: move, undo, redo and the pilot's verdicts as expected"
