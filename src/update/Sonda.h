#pragma once

// Whether the update server can be reached: a TCP connection to its host and
// port (or to the proxy's, when one is set, since every request goes there
// first), tried on a thread of its own so that the screen never freezes.

#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

namespace rzt::update {

struct Destino
{
    QString host;
    quint16 porta = 0;
};

// Where the probe connects for a site address.
Destino DestinoDaSonda(const QUrl& site, const QNetworkProxy& proxy);

// One attempt, blocking: true when the connection opened within limiteMs.
// Gives up early (false) once `cancelada` is set.
bool Conecta(const Destino& destino, int limiteMs, const std::atomic<bool>& cancelada);

// The probe of one check. The worker thread frees itself when its attempt
// ends; its result reaches the program's main thread, and only if nobody
// cancelled the probe before it arrives there.
class Sonda
{
public:
    using Resultado = std::function<void(bool conectou)>;
    static constexpr int kLimitePadraoMs = 30000;

    static std::shared_ptr<Sonda> inicia(const Destino& destino, Resultado resultado,
                                         int limiteMs = kLimitePadraoMs);
    // Called on the main thread: the result will not be delivered.
    void cancela() { m_cancelada = true; }
    bool cancelada() const { return m_cancelada; }

private:
    std::atomic<bool> m_cancelada{false};
};

} // namespace rzt::update
