#pragma once

// The check for a newer version on the update server.

#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <functional>

namespace rzt::sql {
class Database;
class Dataset;
} // namespace rzt::sql

namespace rzt::update {

// What the server's version file says against the program's version.
struct ConsultaDeVersao
{
    enum class Situacao {
        SemConexao, // the probe did not connect, or the user gave up
        Falhou,     // the version file could not be fetched
        SemDigitos, // its first line holds no digit
        Atualizada, // the program is not older than the server's version
        NovaVersao, // the server has a newer version
    };
    Situacao situacao = Situacao::SemConexao;
    QString linhaDoSite;   // the version file's first line
    qint64 numeroSite = 0; // its digits as one number
    qint64 numeroPrograma = 0;
    QString erro; // why it failed (Falhou)
};

// What the check needs from windows; rzt-cli and tests give their own.
struct GanchosDaVerificacao
{
    // The reachability probe: true when the server (or the proxy) answered.
    std::function<bool(const QUrl& site, const QNetworkProxy& proxy)> verificaConexao;
    // The download window, given the package's path on the server.
    std::function<void(const QString& arquivoAtualizacao)> baixaNovaVersao;
};

// Steps 1 to 4 of the check: probe, fetch the version file, compare.
ConsultaDeVersao ConsultaSite(const QString& base, const QString& caminho, const QString& versaoPrograma,
                              const QNetworkProxy& proxy, const GanchosDaVerificacao& ganchos);

// The whole check: the comparison, the question or the up-to-date message
// (manual mode only), the download window on Yes, and the next-check date
// (today + 25 days) in table `tabela` whenever the server's version was read.
void ChecaNovaVersao(const QString& produto, const QString& base, const QString& caminho, bool manual,
                     sql::Database& atualiza, sql::Dataset* qrVersao, const QString& versao,
                     const QString& pacote, const QString& tabela, const QNetworkProxy& proxy,
                     const GanchosDaVerificacao& ganchos);

// ChecaNovaVersao with the program's values and the data module (flag 1:
// manual, 0: silent).
void VerificaAtualizacao(int flag, const GanchosDaVerificacao& ganchos);

// The number made of a version text's digits ("7.9.5.0 build 2" gives 79502).
qint64 NumeroDaVersao(const QString& versao);

// Days from one check to the next.
constexpr int kDiasAteProximaVerificacao = 25;

} // namespace rzt::update
