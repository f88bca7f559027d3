#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those missing.
# With arguments, installs those packages instead (the fuzz step's compiler).
set -euo pipefail

packages=("$@")
[[ $# -gt 0 ]] || packages=(
  cmake g++ ninja-build pkg-config
  libsdl2-dev libepoxy-dev
  libglm-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
  libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
