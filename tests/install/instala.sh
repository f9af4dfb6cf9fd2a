#!/usr/bin/env bash
# Installs a finished build into a temporary prefix and checks what a desktop
# gets from it: exactly the expected files, a menu entry and metainfo that
# validate, an icon of the right sizes, a manual page that renders, and an
# installed rzt-cli that runs and keeps its settings and database in the
# user's folders even where it could write beside itself.
#
#   instala.sh BUILD SOURCE
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
id=br.com.veltrano.rzt

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log"
  falha "cmake --install"
}

# Exactly these files: nothing missing, nothing of the build's own.
{
  printf '%s\n' bin/RZT bin/rzt-cli \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
    share/man/man1/rzt-cli.1.gz share/man/man1/RZT.1.gz \
    share/doc/rzt/copyright share/doc/rzt/changelog.gz share/lintian/overrides/rzt
  (cd "$source/docs/ajuda" && find . -type f | sed 's|^\./|share/rzt/ajuda/|')
} | sort >"$tmp/esperado"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$tmp/instalado"
diff -u "$tmp/esperado" "$tmp/instalado" || falha "arquivos instalados diferentes dos esperados"

# Width and height from a PNG's header (two big-endian 32-bit numbers at byte 16).
for size in 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || falha "ícone de ${size}x${size} tem $dims"
done

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || falha "desktop-file-validate"
exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_cmd" ] || falha "Exec=$exec_cmd não é um programa instalado"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || falha "Icon= não é o ícone instalado"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" || {
  cat "$tmp/appstream.log"
  falha "appstreamcli validate"
}

for pagina in rzt-cli RZT; do
  avisos=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$pagina.1.gz" 2>&1 >"$tmp/$pagina.txt")
  [ -z "$avisos" ] || falha "a página de manual $pagina tem avisos: $avisos"
done
grep -q '^COMANDOS' "$tmp/rzt-cli.txt" || falha "a página de manual do rzt-cli não tem a seção COMANDOS"

home=$tmp/home
mkdir "$home"
usuario=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" RZT_SENHA_BANCO=)
"${usuario[@]}" "$prefix/bin/rzt-cli" primeiro-uso >"$tmp/primeiro-uso.log" || falha "rzt-cli primeiro-uso"
[ -f "$home/.config/RZT/RZT.conf" ] || falha "a configuração não foi para ~/.config/RZT/RZT.conf"
[ ! -e "$prefix/bin/RZT.conf" ] || falha "o programa instalado gravou RZT.conf ao lado de si"
grep -qx "Banco=$home/.local/share/RZT" "$home/.config/RZT/RZT.conf" || falha "[Dados] Banco não aponta para ~/.local/share/RZT"
produtos=$("${usuario[@]}" "$prefix/bin/rzt-cli" sql "$home/.local/share/RZT" "SELECT COUNT(*) FROM Produtos")
[ "$(echo "$produtos" | tail -1)" = 16 ] || falha "o banco criado pelo rzt-cli instalado não tem os 16 combustíveis: $produtos"

echo "ok: instalação em $prefix"
