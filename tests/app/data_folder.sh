#!/usr/bin/env bash
# The data folder at start: temporary files a killed save left are removed and nothing else is
# touched; a folder that takes no write (read-only, full, a link planted for the write check) gets a
# warning and the game still runs.
# usage: data_folder.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'umount "$dir/ro" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "data_folder.sh: $*" >&2; exit 1; }

saves="$dir/saves"
mkdir -p "$saves/sub"
printf '{"chapter": 1}' >"$saves/GameSave.json"
printf 'half a save' >"$saves/.GameSave.json.tmp-a1B2c3"
printf 'half a pref' >"$saves/.preferences.json.tmp-ZZ99zz"
# Look-alikes that are not ours: other names, another suffix length, no leading dot, a folder.
for foreign in notes.txt .GameSave.json.tmp-abc GameSave.json.tmp-abcdef .hidden .x.tmp-abcdefg; do
  printf 'foreign' >"$saves/$foreign"
done
mkdir "$saves/.folder.tmp-abcdef"
ln -s "$saves/notes.txt" "$saves/.link.tmp-abcdef"

output="$("$nozzle" --headless --frames 2 --data-dir "$saves" 2>&1)" || fail "exit code $?: $output"
grep -q "Removed 2 temporary file" <<<"$output" || fail "no line about the removed files: $output"
expected=".GameSave.json.tmp-abc .folder.tmp-abcdef .hidden .link.tmp-abcdef .nozzle-lock .x.tmp-abcdefg GameSave.json GameSave.json.tmp-abcdef notes.txt sub"
got="$(cd "$saves" && LC_ALL=C ls -A | tr '\n' ' ' | sed 's/ $//')"
[[ "$got" == "$expected" ]] || fail "folder holds [$got], expected [$expected]"
[[ "$(cat "$saves/notes.txt")" == foreign ]] || fail "a foreign file changed"

# The start's write check never writes through a link: a planted one fails the check (a warning)
# and its target keeps its bytes.
linked="$dir/linked"
mkdir "$linked"
printf 'precious' >"$dir/victim"
ln -s "$dir/victim" "$linked/.nozzle-write-check"
output="$("$nozzle" --headless --frames 2 --data-dir "$linked" 2>&1)" || fail "linked write check: exit code $?: $output"
grep -q "cannot be written in $linked.*symbolic link" <<<"$output" || fail "linked write check: no warning: $output"
[[ "$(cat "$dir/victim")" == precious && -L "$linked/.nozzle-write-check" ]] || fail "written through the link"

# A read-only folder (a read-only tmpfs in a private mount namespace, since tests run as root).
mkdir "$dir/ro"
if unshare -m true 2>/dev/null; then
  output="$(unshare -m sh -c 'mount -t tmpfs -o ro tmpfs "$1" && exec "$2" --headless --frames 2 --data-dir "$1"' \
    sh "$dir/ro" "$nozzle" 2>&1)"
  code=$?
  if grep -q "mount:" <<<"$output"; then
    echo "data_folder.sh: cannot mount here; the read-only case is skipped"
  else
    [[ $code == 0 ]] || fail "read-only folder: exit code $code: $output"
    grep -q "cannot be written in $dir/ro.*in memory only" <<<"$output" || fail "no warning: $output"
  fi
  # A full folder: the check writes real bytes, so it fails there too (an empty file would pass).
  mkdir "$dir/full"
  output="$(unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && { dd if=/dev/zero of="$1/fill" bs=4k 2>/dev/null; exec "$2" --headless --frames 2 --data-dir "$1"; }' \
    sh "$dir/full" "$nozzle" 2>&1)"
  code=$?
  if ! grep -q "mount:" <<<"$output"; then
    [[ $code == 0 ]] || fail "full folder: exit code $code: $output"
    grep -q "cannot be written in $dir/full.*No space left.*in memory only" <<<"$output" || fail "full folder: no warning: $output"
  fi
else
  echo "data_folder.sh: no private mount namespace here; the read-only and full cases are skipped"
fi
echo "data_folder.sh: ok"
