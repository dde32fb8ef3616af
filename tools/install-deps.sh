#!/usr/bin/env bash
# Installs the Debian packages of the given lists in tools/ that are not installed yet.
#   tools/install-deps.sh [LIST...]   (default: packages.txt, what building and playing need)
# Silent when everything is present; non-interactive; uses sudo when not run as root.
set -euo pipefail

tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
(( $# > 0 )) || set -- packages.txt
wanted=()
for name in "$@"; do
  list="$tools/$name"
  if [[ ! -r "$list" ]]; then
    echo "install-deps: cannot read $list" >&2
    exit 1
  fi
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
done

installed() {
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == "installed" ]]
}

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  for pkg in "${wanted[@]}"; do
    installed "$pkg" || missing+=("$pkg")
  done
else
  echo "install-deps: dpkg-query not found; this script needs Debian or a derivative." >&2
  echo "install-deps: install these packages yourself: ${wanted[*]}" >&2
  exit 1
fi

(( ${#missing[@]} == 0 )) && exit 0

cannot_install() {
  echo "install-deps: $1" >&2
  echo "install-deps: please install these packages: ${missing[*]}" >&2
  echo "install-deps:   sudo apt-get install ${missing[*]}" >&2
  exit 1
}

sudo_cmd=()
if (( EUID != 0 )); then
  if command -v sudo >/dev/null 2>&1 && { [[ -t 0 ]] || sudo -n true 2>/dev/null; }; then
    sudo_cmd=(sudo)
  else
    cannot_install "not root, and sudo is unavailable or needs a password with no terminal to ask on."
  fi
fi
command -v apt-get >/dev/null 2>&1 || cannot_install "apt-get not found."

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
  cannot_install "apt-get update failed."
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
  cannot_install "apt-get install failed."

still=()
for pkg in "${missing[@]}"; do installed "$pkg" || still+=("$pkg"); done
if (( ${#still[@]} > 0 )); then
  missing=("${still[@]}")
  cannot_install "some packages are still missing after apt-get install."
fi
