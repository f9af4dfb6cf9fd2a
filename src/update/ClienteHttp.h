#pragma once

// GET requests to the update server: HTTPS only, through the configured proxy,
// trusting the system's certificate authorities and those of the
// CertificadosCA setting. The caller waits; the events of the program keep
// running meanwhile, so windows stay painted and can cancel.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;

namespace rzt::update {

class ClienteHttp
{
public:
    explicit ClienteHttp(const QNetworkProxy& proxy);

    struct Resposta
    {
        bool ok = false;
        int status = 0;
        QByteArray corpo;
        QString erro; // for the user, when not ok
        bool cancelada = false;
    };
    // Bytes received so far and the total (-1 while unknown).
    using Progresso = std::function<void(qint64 recebidos, qint64 total)>;

    Resposta get(const QUrl& url, const Progresso& progresso = {});
    // Stops the request under way; its answer is a cancelled one.
    void cancela();

    static QString agenteDoUsuario() { return QStringLiteral("Mozilla/5.0 (compatible; Web Update)"); }

private:
    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelada = false;
};

} // namespace rzt::update
