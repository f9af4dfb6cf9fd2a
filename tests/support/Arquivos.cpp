/*
 * Reads and writes whole files for tests, creating folders when writing.
 */
#include "support/Arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rzt::test {

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // Returns true only when the file opens, every byte is written and the flush succeeds.
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() && f.flush();
}

} // namespace rzt::test
