#!/usr/bin/env bash
# Instala as dependências, compila e abre o RZT. No primeiro uso cria um banco de
# dados em branco na pasta de dados do usuário e aponta a configuração para ele.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RZT_BUILD:-$raiz/build}"
bash "$raiz/scripts/dependencias.sh"
bash "$raiz/scripts/compilar.sh" RZT rzt-cli rzt_help
"$build/bin/rzt-cli" primeiro-uso
exec "$build/bin/RZT"
