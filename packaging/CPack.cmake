# The Debian package (scripts/pacote.sh runs it): everything `cmake --install`
# puts under the prefix, in /usr. Its dependencies are the packages of the
# shared libraries the programs link (dpkg-shlibdeps) and what they use
# without linking it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rzt)
set(CPACK_PACKAGE_VENDOR "Veltrano Sistemas")
set(CPACK_PACKAGE_CONTACT "Veltrano Sistemas <suporte@veltrano.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "livro de movimentação de combustíveis dos postos")
set(CPACK_PACKAGE_DESCRIPTION
  "O RZT mantém, para cada posto e combustível, o Livro de Movimentação de
Combustíveis: tanques e estoque de abertura, notas fiscais recebidas,
encerrantes dos bicos com aferições, preços, vendas, estoque escritural e
medido, perdas e sobras e o valor acumulado do mês. Imprime o livro e
relatórios, faz backup e restauração do banco de dados e se atualiza.
O rzt-cli faz o mesmo sem janela.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.veltrano.com.br)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Used without being linked: Qt's own dialogs in Portuguese, the report
# fonts, the e-mail hand-off of a backup.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation, xdg-utils")
# Tools > Calculator (F9) opens the first of these it finds.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-calculator | kcalc | galculator | mate-calc | x11-apps")

include(CPack)
