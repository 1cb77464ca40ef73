#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Kolmira needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webchannel-dev qt6-translations-l10n
  libgl-dev libqcustomplot-dev libzip-dev zlib1g-dev pkg-config
  fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth x11-utils imagemagick openbox
  # matplotlib: ezdxf then measures texts in a proportional font, as a checker's does
  python3 python3-ezdxf python3-matplotlib python3-openpyxl python3-docx openssl
  poppler-utils
  clang-format-14
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
