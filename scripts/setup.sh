#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, only when missing.
set -euo pipefail

native=(cmake make g++ g++-multilib pkg-config
        libpugixml-dev libboost-dev libqrencode-dev ghostscript
        libgtest-dev libgmock-dev libzxing-dev libbenchmark-dev libzint-dev
        clang libclang-rt-14-dev util-linux tesseract-ocr tesseract-ocr-eng zlib1g-dev python3-pil)
i386=(libpugixml-dev:i386 libqrencode-dev:i386 libgtest-dev:i386 libgmock-dev:i386
      libzxing-dev:i386 libboost-dev:i386 zlib1g-dev:i386)
# The font table generator (tools/fontgen, -DKV_FONTGEN=ON) only: KV_FONTGEN=1 scripts/setup.sh
if [ "${KV_FONTGEN:-0}" = 1 ]; then
  native+=(libfreetype-dev fonts-dejavu-core xfonts-base)
fi

missing=()
for p in "${native[@]}" "${i386[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  dpkg --add-architecture i386 && apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q </dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
