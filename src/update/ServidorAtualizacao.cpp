/*
 * Reads the update server settings, falling back to built-in values when a setting is missing or
 * holds only whitespace.
 */
#include "update/ServidorAtualizacao.h"

#include "core/Settings.h"

namespace rzt::update {

namespace {
const QString kSecao = QStringLiteral("Atualizacao");

QString setting(const QString& chave, const QString& padrao)
{
    const QString v = Settings::read(kSecao, chave).trimmed();
    return v.isEmpty() ? padrao : v;
}
} // namespace

QString ChavePublicaPadrao()
{
    return QStringLiteral("7nKXIT7Qw/BsA8OxirLEiiBsO2BgFrJH8DMzb47lQDw=");
}

QString EnderecoDoServidor()
{
    QString base = setting(QStringLiteral("Servidor"), QStringLiteral("https://www.veltrano.com.br"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ArquivoDeCertificados()
{
    return setting(QStringLiteral("CertificadosCA"), QString());
}

QByteArray ChavePublica()
{
    const QByteArray chave =
        QByteArray::fromBase64(setting(QStringLiteral("ChavePublica"), ChavePublicaPadrao()).toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    // A value that is not valid Base64 decodes to empty, and any length other than 32 bytes is
    // refused, so callers only need to test for emptiness.
    return chave.size() == 32 ? chave : QByteArray();
}

QUrl EnderecoNoServidor(const QString& base, const QString& caminho)
{
    return QUrl(base + caminho);
}

} // namespace rzt::update
