#!/usr/bin/env bash
# Instala os pacotes Debian 12 de que o RZT precisa para compilar, rodar e ser testado.
# Pode ser executado quantas vezes quiser.
set -euo pipefail

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n qt6-gtk-platformtheme
  qt6-charts-dev libqt6opengl6-dev
  libsqlcipher-dev sqlcipher
  qtkeychain-qt6-dev libsodium-dev
  libdeflate-dev libzip-dev libcups2-dev zlib1g-dev
  cups cups-client cups-daemon cups-core-drivers
  libgtest-dev
  fonts-liberation
  xvfb xauth imagemagick poppler-utils
  clang libclang-rt-14-dev
  gzip pigz xdg-utils
  openssl tinyproxy
  mdbtools-dev mdbtools
  desktop-file-utils appstream man-db lintian
)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

faltando=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done

if [ ${#faltando[@]} -eq 0 ]; then
  echo "Dependências já instaladas."
  exit 0
fi

echo "Instalando: ${faltando[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${faltando[@]}"
