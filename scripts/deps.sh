#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any are missing.
# As root it installs them; otherwise it names the command to run.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsdl2-dev libepoxy-dev libstb-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk libcli11-dev
  libimgui-dev libavformat-dev libavcodec-dev libswscale-dev # the developer panel, the intro video
  libboost-graph-dev python3
  clang-14 libclang-rt-14-dev # libFuzzer and the sanitizer runtimes of the fuzz preset
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
