/*
 * Tests whether a host and port accept a TCP connection, closing it at once. Conecta resolves the
 * name and tries each address under one shared deadline. Sonda::inicia runs Conecta on a detached
 * thread and posts the answer to the main thread, where a cancel flag, checked before posting and
 * again on arrival, can still suppress it.
 */
#include "update/Sonda.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace rzt::update {

namespace {
constexpr int kFatiaMs = 100; // how often a waiting attempt looks at the cancel flag

bool conectaEndereco(const addrinfo* a, QDeadlineTimer& prazo, const std::atomic<bool>& cancelada)
{
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        // The wait is cut into slices of at most kFatiaMs so the cancel flag is seen within about
        // 100 ms; with 250 ms left it polls for 100, 100 and then 50 ms.
        while (!cancelada && !prazo.hasExpired()) {
            pollfd p{fd, POLLOUT, 0};
            const int espera = int(std::min<qint64>(kFatiaMs, std::max<qint64>(0, prazo.remainingTime())));
            const int n = ::poll(&p, 1, espera);
            // EINTR just starts another slice; any other poll error ends this address as a
            // failure.
            if (n < 0 && errno != EINTR) break;
            if (n > 0) {
                int erro = 0;
                socklen_t tamanho = sizeof erro;
                // Writability only says the attempt finished; SO_ERROR tells whether it succeeded
                // or was refused.
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
                break;
            }
        }
    }
    ::close(fd);
    // A connection that opened after the probe was cancelled still counts as false.
    return ok && !cancelada;
}
} // namespace

Destino DestinoDaSonda(const QUrl& site, const QNetworkProxy& proxy)
{
    if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
        return {proxy.hostName(), proxy.port() ? proxy.port() : quint16(8080)};
    return {site.host(), quint16(site.port(site.scheme() == QLatin1String("http") ? 80 : 443))};
}

bool Conecta(const Destino& destino, int limiteMs, const std::atomic<bool>& cancelada)
{
    if (destino.host.isEmpty() || destino.porta == 0) return false;
    QDeadlineTimer prazo(limiteMs);
    addrinfo dicas{};
    dicas.ai_family = AF_UNSPEC;
    dicas.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    const QByteArray host = destino.host.toUtf8();
    const QByteArray porta = QByteArray::number(destino.porta);
    if (::getaddrinfo(host.constData(), porta.constData(), &dicas, &enderecos) != 0) return false;
    bool ok = false;
    // Addresses are tried in the resolver's order until one connects; the deadline is shared, so
    // all of them together take about limiteMs at most.
    for (const addrinfo* a = enderecos; a && !ok && !cancelada && !prazo.hasExpired(); a = a->ai_next)
        ok = conectaEndereco(a, prazo, cancelada);
    ::freeaddrinfo(enderecos);
    return ok;
}

std::shared_ptr<Sonda> Sonda::inicia(const Destino& destino, Resultado resultado, int limiteMs)
{
    auto sonda = std::make_shared<Sonda>();
    // The thread holds its own shared_ptr, so the Sonda outlives the attempt even when the caller
    // drops its pointer.
    std::thread([sonda, destino, resultado = std::move(resultado), limiteMs] {
        const bool conectou = Conecta(destino, limiteMs, sonda->m_cancelada);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || sonda->cancelada()) return;
        // Runs on the main thread; a cancel that came in between wins.
        QMetaObject::invokeMethod(
            app,
            [sonda, resultado, conectou] {
                if (!sonda->cancelada()) resultado(conectou);
            },
            Qt::QueuedConnection);
    }).detach();
    return sonda;
}

} // namespace rzt::update
