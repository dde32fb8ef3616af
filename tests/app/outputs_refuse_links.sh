#!/usr/bin/env bash
# --dump, --screenshot, --record and --pilot-track never write through a symbolic link nor replace a FIFO (or a
# device: as root, --dump /dev/null would replace the null device): exit 1 with a line naming the
# file, and the link, its target and the FIFO are as they were.
# usage: outputs_refuse_links.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "outputs_refuse_links.sh: $*" >&2; exit 1; }

printf 'precious' >"$dir/victim"
ln -s "$dir/victim" "$dir/link"
mkfifo "$dir/fifo"
for option in --dump --screenshot --record --pilot-track; do
  extra=()
  [[ "$option" == --screenshot ]] && extra=(--at-frame 1)
  # (the pilot cut short by the frame count exits 1 too: the line and the files tell)
  [[ "$option" == --pilot-track ]] && extra=(--pilot --scene dev/DevPilot)
  for target in link fifo; do
    what="$option $target"
    output="$(timeout 60 "$nozzle" --headless --frames 3 --data-dir "$dir/data" "$option" "$dir/$target" \
      "${extra[@]}" 2>&1 </dev/null)"
    code=$?
    [[ $code == 1 ]] || fail "$what: exit code $code, expected 1: $output"
    grep -q "$dir/$target: " <<<"$output" || fail "$what: no line naming the file: $output"
    [[ -L "$dir/link" && "$(cat "$dir/victim")" == precious ]] || fail "$what: written through the link"
    [[ -p "$dir/fifo" ]] || fail "$what: the FIFO was replaced"
  done
done
echo "outputs_refuse_links.sh: ok"
