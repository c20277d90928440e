#!/usr/bin/env bash
# Puts every build and test dependency on a Debian machine. Installs only what
# is missing, so a second run does nothing; works as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  libboost-dev libboost-regex-dev libboost-filesystem-dev libboost-system-dev
  libboost-program-options-dev libboost-date-time-dev libboost-test-dev
  libboost-graph-dev
  openjdk-17-jdk-headless
  binutils time acl attr
  python3-numpy python3-scipy python3-networkx python3-pandas
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and no root rights or sudo" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
