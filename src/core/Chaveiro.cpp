/*
 * Turns the keyring into blocking calls. The desktop implementation starts a QtKeychain job, waits
 * for its finished signal in a local event loop for at most ten seconds, and maps the outcome to
 * an Estado or a bool. chaveiro() returns the keyring installed through setChaveiro, or the
 * desktop one while none is installed. ChaveiroEmMemoria keeps entries in a map and reports itself
 * unavailable while disponivel is false.
 */
#include "core/Chaveiro.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace rzt {

namespace {

const QString kServico = QStringLiteral("RZT");
// A keyring that does not answer within this time counts as absent.
constexpr int kEsperaMs = 10000;

// respondeu stays false when the timer ends the wait first. erro then keeps OtherError, so a
// silent keyring can never look like success.
struct Resposta
{
    bool respondeu = false;
    QKeychain::Error erro = QKeychain::OtherError;
    QString texto;
};

// QtKeychain answers through a signal; the callers want an answer now.
Resposta executa(QKeychain::Job* job)
{
    // The loop is the connection's context, so a finished signal that arrives after this function
    // has returned no longer reaches the lambda.
    auto resposta = std::make_shared<Resposta>();
    // The job deletes itself after finishing, so this function never deletes it, even when it
    // gives up on waiting.
    job->setAutoDelete(true);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [resposta, &loop](QKeychain::Job* j) {
        resposta->respondeu = true;
        resposta->erro = j->error();
        if (auto* leitura = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            resposta->texto = leitura->textData();
        loop.quit();
    });
    QTimer::singleShot(kEsperaMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes during start() has already set respondeu. Skipping exec() then avoids
    // waiting the whole ten seconds for a quit that has already happened.
    if (!resposta->respondeu) loop.exec();
    return *resposta;
}

class ChaveiroDaAreaDeTrabalho : public Chaveiro
{
public:
    Leitura le(const QString& chave) override
    {
        auto* job = new QKeychain::ReadPasswordJob(kServico);
        job->setKey(chave);
        const Resposta r = executa(job);
        if (r.respondeu && r.erro == QKeychain::NoError) return {Estado::Ok, r.texto};
        if (r.respondeu && r.erro == QKeychain::EntryNotFound) return {Estado::NaoEncontrado, {}};
        // A timeout and every error other than EntryNotFound both count as an unavailable keyring.
        return {Estado::Indisponivel, {}};
    }
    bool grava(const QString& chave, const QString& valor) override
    {
        auto* job = new QKeychain::WritePasswordJob(kServico);
        job->setKey(chave);
        job->setTextData(valor);
        const Resposta r = executa(job);
        return r.respondeu && r.erro == QKeychain::NoError;
    }
    bool apaga(const QString& chave) override
    {
        auto* job = new QKeychain::DeletePasswordJob(kServico);
        job->setKey(chave);
        const Resposta r = executa(job);
        // A missing entry counts as deleted, because the caller only needs the entry to be gone.
        return r.respondeu && (r.erro == QKeychain::NoError || r.erro == QKeychain::EntryNotFound);
    }
};

ChaveiroDaAreaDeTrabalho g_desktop;
Chaveiro* g_chaveiro = nullptr;

} // namespace

Chaveiro& chaveiro()
{
    // With nothing installed, or after setChaveiro(nullptr), the desktop keyring is used.
    return g_chaveiro ? *g_chaveiro : g_desktop;
}
void setChaveiro(Chaveiro* c)
{
    g_chaveiro = c;
}

Chaveiro::Leitura ChaveiroEmMemoria::le(const QString& chave)
{
    if (!disponivel) return {Estado::Indisponivel, {}};
    // Only a missing key gives NaoEncontrado. A key stored with an empty value reads as Ok with an
    // empty text.
    if (!valores.contains(chave)) return {Estado::NaoEncontrado, {}};
    return {Estado::Ok, valores.value(chave)};
}

bool ChaveiroEmMemoria::grava(const QString& chave, const QString& valor)
{
    if (!disponivel) return false;
    valores.insert(chave, valor);
    return true;
}

bool ChaveiroEmMemoria::apaga(const QString& chave)
{
    if (!disponivel) return false;
    // Removing a key that is not there still returns true, as the desktop apaga does for
    // EntryNotFound.
    valores.remove(chave);
    return true;
}

} // namespace rzt
