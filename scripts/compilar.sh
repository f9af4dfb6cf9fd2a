#!/usr/bin/env bash
# Configura e compila o RZT em build/ (ou no diretório indicado em RZT_BUILD).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RZT_BUILD:-$raiz/build}"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RZT_BUILD_TYPE:-RelWithDebInfo}" ${RZT_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
