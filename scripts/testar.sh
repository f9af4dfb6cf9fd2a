#!/usr/bin/env bash
# Instala as dependências, compila e roda todos os testes (sem tela).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RZT_BUILD:-$raiz/build}"
bash "$raiz/scripts/dependencias.sh"
RZT_CMAKE_ARGS="-DRZT_WERROR=ON ${RZT_CMAKE_ARGS:-}" bash "$raiz/scripts/compilar.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
