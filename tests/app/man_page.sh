#!/usr/bin/env bash
# The manual page lists exactly the options --help lists, and man can show it.
# usage: man_page.sh NOZZLE PAGE
set -uo pipefail
nozzle="$1"
page="$2"
fail() {
  echo "man_page.sh: $*" >&2
  exit 1
}
from_help="$("$nozzle" --help | grep -oE '^ +(-[a-z],)?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort)"
# Option items of the page: ".B --name", ".BI --name ARG" or ".BR -h , --help", with "\-" for "-".
from_page="$(grep -E '^\.B[IR]? ' "$page" | sed 's/\\-/-/g' | grep -oE -- '--[a-z-]+' | sort -u)"
[[ -n "$from_help" ]] || fail "--help lists no options"
if [[ "$from_help" != "$from_page" ]]; then
  diff <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | sed 's/^</only in --help:/; s/^>/only in the page:/' >&2
  fail "--help and $page list different options"
fi
if command -v man >/dev/null; then
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [[ -z "$warnings" ]] || fail "man warns: $warnings"
fi
echo "man_page.sh: $(wc -l <<<"$from_help") options in both"
