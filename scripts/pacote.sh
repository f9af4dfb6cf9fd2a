#!/usr/bin/env bash
# Gera o pacote Debian do RZT (rzt_VERSÃO_ARQUITETURA.deb) em build-pacote/ (ou em RZT_BUILD_PACOTE):
# compila em Release, com as opções de endurecimento do Debian, só o que é instalado, monta o
# pacote com o CPack e o confere com o lintian. Instale com:
#   sudo dpkg -i build-pacote/rzt_*.deb; sudo apt-get -f install
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RZT_BUILD_PACOTE:-$raiz/build-pacote}"

# Datas do changelog e do metainfo: as do último commit, para o mesmo código dar o mesmo pacote.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$raiz" log -1 --format=%ct 2>/dev/null || date +%s)}"
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

lancador=()
if command -v ccache >/dev/null 2>&1; then lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Sem CMAKE_SKIP_INSTALL_ALL_DEPENDENCY o CPack compilaria também os testes e as medições.
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  "${lancador[@]}"
cmake --build "$build" -j"$(nproc)" --target RZT rzt-cli rzt_help rzt_pacote
rm -f "$build"/rzt_*.deb
(cd "$build" && cpack -G DEB)
pacote="$(ls "$build"/rzt_*.deb)"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error --info "$pacote"
fi
echo "Pacote: $pacote"
