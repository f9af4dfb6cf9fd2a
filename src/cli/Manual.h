#pragma once

// The manual of rzt-cli. Its source is plain text, one file per command in
// docs/manual/comandos/<nome>.txt and the general part in
// docs/manual/rzt-cli.txt, embedded in the program: `rzt-cli ajuda nome`
// prints a command's text as it stands and `rzt-cli ajuda --roff` turns all
// of them into the manual page (the build installs it as rzt-cli.1).
//
// The texts follow a few layout rules (docs/ARQUITETURA.md):
//
//   rzt-cli nome ARGUMENTO [--opcao VALOR]    forms of use, up to the first blank line
//
//   Um parágrafo, em uma ou mais linhas.       unindented lines, blank line between
//
//   Opções:                                    a heading: unindented, ends in ':',
//     --opcao VALOR                            followed by items indented by two;
//         O que a opção faz.                   an item's text indented by four or more,
//     2   ou na mesma linha, após dois espaços
//
//       texto literal                          a block with every line indented
//
// In the manual page, words in capitals (ARQUIVO, PASTA, ARQUIVO.bkp) are
// placeholders and set in italics; other words of a form or an item are set
// in bold, and so are whole items under a heading that starts "Exemplo".

#include <QString>
#include <QStringList>

namespace rzt::cli {

// A command's text, or a null string when there is none.
QString manualText(const QString& command);
// The commands that have a text, in order.
QStringList manualCommands();
// Registered commands without a text and texts without a command.
QStringList manualProblems();

// What `rzt-cli ajuda nome` prints: the command's text, or for a command
// without one its form of use and description.
QString commandHelp(const QString& command);

// One command's text in man(7) markup, for a subsection of COMANDOS.
QString roffFromText(const QString& text);

// The whole manual page in man(7) markup.
QString manualPage(const QString& version);

} // namespace rzt::cli
