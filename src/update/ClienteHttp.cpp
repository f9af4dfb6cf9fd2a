/*
 * Performs one blocking GET per call through a QNetworkAccessManager bound to the proxy. get
 * refuses any address that is not https with a host, adds the extra certificate file to the
 * default TLS settings, then runs a local event loop until the reply finishes; cancela, called
 * from inside that loop, aborts the stored reply. The outcome is sorted into cancelled, network
 * error, non-200 status or success, and only success carries the body.
 */
#include "update/ClienteHttp.h"

#include "update/ServidorAtualizacao.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace rzt::update {

namespace {
// A server that sends nothing for this long has failed.
constexpr int kSilencioMaximoMs = 60000;
} // namespace

ClienteHttp::ClienteHttp(const QNetworkProxy& proxy)
{
    m_nam.setProxy(proxy);
}

void ClienteHttp::cancela()
{
    m_cancelada = true;
    if (m_reply) m_reply->abort();
}

ClienteHttp::Resposta ClienteHttp::get(const QUrl& url, const Progresso& progresso)
{
    Resposta r;
    // Cleared per call, so a cancel of an earlier transfer does not mark this one.
    m_cancelada = false;
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        r.erro =
            QStringLiteral("O endereço %1 não é seguro: o servidor de atualização precisa ser acessado por "
                           "https.")
                .arg(url.toDisplayString());
        return r;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString certificados = ArquivoDeCertificados();
    if (!certificados.isEmpty() && !tls.addCaCertificates(certificados, QSsl::Pem)) {
        r.erro = QStringLiteral("Não foi possível ler os certificados de %1.").arg(certificados);
        return r;
    }

    QNetworkRequest pedido(url);
    pedido.setSslConfiguration(tls);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, agenteDoUsuario());
    pedido.setRawHeader("Accept", "text/html, */*");
    // Redirections are followed, never from https to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt aborts the transfer when no data moves for this long, which ends the loop with an error.
    pedido.setTransferTimeout(kSilencioMaximoMs);

    QNetworkReply* reply = m_nam.get(pedido);
    m_reply = reply;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (progresso) QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, progresso);
    // A reply that has already finished will not emit finished again, and the loop would wait
    // forever.
    if (!reply->isFinished()) loop.exec();

    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the error because abort also leaves an error on the reply; the cancel text
    // wins.
    if (m_cancelada) {
        r.cancelada = true;
        r.erro = QStringLiteral("Transferência cancelada.");
    } else if (reply->error() != QNetworkReply::NoError) {
        r.erro =
            QStringLiteral("Não foi possível obter %1: %2").arg(url.toDisplayString(), reply->errorString());
    } else if (r.status != 200) {
        r.erro = QStringLiteral("O servidor respondeu %1 ao pedido de %2.")
                     .arg(r.status)
                     .arg(url.toDisplayString());
    } else {
        r.ok = true;
        r.corpo = reply->readAll();
    }
    reply->deleteLater();
    m_reply = nullptr;
    return r;
}

} // namespace rzt::update
