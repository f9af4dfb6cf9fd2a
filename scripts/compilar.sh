#!/usr/bin/env bash
# Configura e compila o RZT em build/ (ou no diretório indicado em RZT_BUILD).
# Com argumentos, compila só esses alvos (por exemplo: RZT rzt-cli).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RZT_BUILD:-$raiz/build}"
lancador=()
if command -v ccache >/dev/null 2>&1; then lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RZT_BUILD_TYPE:-RelWithDebInfo}" "${lancador[@]}" ${RZT_CMAKE_ARGS:-}
alvos=()
for alvo in "$@"; do alvos+=(--target "$alvo"); done
cmake --build "$build" -j"$(nproc)" "${alvos[@]}"
