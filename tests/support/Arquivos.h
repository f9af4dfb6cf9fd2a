#pragma once

// Whole files for tests: read one (empty when it cannot be read) and write
// one, creating its folders.

#include <QByteArray>
#include <QString>

namespace rzt::test {

QByteArray leArquivo(const QString& caminho);
// False when the file could not be written completely.
bool gravaArquivo(const QString& caminho, const QByteArray& conteudo);

} // namespace rzt::test
