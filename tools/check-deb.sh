#!/usr/bin/env bash
# Builds the Debian package from a fresh clone of this repository's committed HEAD, runs lintian on
# it (any error fails), and, when run as root, installs it, plays a few headless frames as a user
# would, and removes it again: nothing of it may stay behind but the player's own folders.
#   tools/check-deb.sh [WORK_DIR]   (default: a new temporary folder, removed afterwards)
# NOZZLE_JOBS=N limits the build's parallel jobs (default: every core).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/tools/install-deps.sh" packages.txt packages-deb.txt

if (( $# > 0 )); then
  work="$1"
  rm -rf "$work"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
fail() {
  echo "check-deb.sh: $*" >&2
  exit 1
}

echo "== a fresh clone of $(git -C "$repo" rev-parse --short HEAD)"
git clone --quiet --no-local "$repo" "$work/nozzle"
echo "== dpkg-buildpackage -us -uc -b"
(cd "$work/nozzle" &&
  DEB_BUILD_OPTIONS="parallel=${NOZZLE_JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log"; fail "the package did not build; the whole log is $work/build.log"; }
changes="$(ls "$work"/nozzle_*.changes)"
deb="$(ls "$work"/nozzle_*_*.deb | grep -v dbgsym)"

echo "== lintian $(basename "$changes")"
lintian --fail-on error --info "$changes" || fail "lintian reports errors"

if (( EUID != 0 )); then
  echo "check-deb.sh: built and checked $deb; run as root to check its install and removal too"
  exit 0
fi
echo "== install, a headless run as a player, removal"
dpkg-query -W nozzle >/dev/null 2>&1 && fail "a nozzle package is installed already; remove it first"
home="$work/home"
mkdir -p "$home"
dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
mapfile -t owned < <(dpkg -L nozzle | grep -v '^/\.$')
[[ -x /usr/games/nozzle ]] || fail "no /usr/games/nozzle"
output="$(env -i PATH=/usr/bin:/bin:/usr/games HOME="$home" nozzle --headless --frames 30 2>&1)" ||
  fail "the installed game did not run: $output"
grep -qF "assets /usr/share/games/nozzle/assets" <<<"$output" || fail "the installed game did not use its assets: $output"
appstreamcli validate --no-net /usr/share/metainfo/io.github.nozzle_game.Nozzle.metainfo.xml >/dev/null ||
  fail "the installed metainfo is not valid"
man -l /usr/share/man/man6/nozzle.6.gz >/dev/null 2>&1 || fail "man cannot show the installed page"
dpkg --purge nozzle >/dev/null || fail "dpkg --purge failed"
left=()
for path in "${owned[@]}"; do
  # Shared folders (/usr/share/icons/...) stay when other packages use them.
  [[ -e "$path" && ! -d "$path" ]] && left+=("$path")
done
for dir in /usr/share/games/nozzle /usr/share/doc/nozzle; do [[ -e "$dir" ]] && left+=("$dir"); done
(( ${#left[@]} == 0 )) || fail "left behind after removal: ${left[*]}"
[[ -d "$home/.local/share/nozzle" ]] || fail "the player's data folder is gone"
echo "check-deb.sh: $deb builds, passes lintian, installs, runs and is removed without a trace"
