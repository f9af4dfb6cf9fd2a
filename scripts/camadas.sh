#!/usr/bin/env bash
# Mostra o grafo de inclusões entre as pastas de src/: para cada pasta, as
# outras pastas cujos cabeçalhos ela inclui e quantas linhas #include apontam
# para cada uma. Só olha os arquivos da própria pasta (não das subpastas).
#
#   bash scripts/camadas.sh          # uma linha por pasta
#   bash scripts/camadas.sh --dot    # o mesmo grafo no formato do Graphviz
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz/src"

formato=texto
[[ "${1:-}" == "--dot" ]] && formato=dot

pastas=$(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||; s|/[^/]*$||' | sort -u)

[[ $formato == dot ]] && echo 'digraph camadas {' && echo '  rankdir=BT;'
for pasta in $pastas; do
    # "pasta/Arquivo.h" -> pasta; includes sem pasta são da própria pasta
    destinos=$(find "$pasta" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 grep -h '^#include "[^"]*/[^"]*"' 2>/dev/null |
        sed 's|^#include "\(.*\)/[^/]*".*|\1|' | grep -vx "$pasta" | sort | uniq -c |
        awk '{ printf "%s (%s)\n", $2, $1 }' || true)
    if [[ $formato == dot ]]; then
        echo "  \"$pasta\";"
        while read -r linha; do
            [[ -z "$linha" ]] && continue
            echo "  \"$pasta\" -> \"${linha%% *}\" [label=\"${linha##* }\"];" | tr -d '()'
        done <<<"$destinos"
    else
        printf '%-22s -> %s\n' "$pasta" "$(echo "${destinos:-(nada)}" | paste -sd' ' | sed 's/) /), /g')"
    fi
done
[[ $formato == dot ]] && echo '}'
exit 0
