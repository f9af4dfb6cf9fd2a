// rzt-cli versao-site [--config ARQUIVO] [ENDEREÇO]: asks the update server
// for its version, as the program's check does, and tells what the check
// would do. Changes nothing (not even the next-check date).

#include "Command.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "update/ChecaVersao.h"
#include "update/ServidorAtualizacao.h"
#include "update/Sonda.h"

namespace {

using rzt::update::ConsultaDeVersao;

// Only an HTTP proxy is described. Any other type prints "nenhum". The password is never shown,
// only the user name, as in "host:8080 (usuário u)".
QString descreveProxy(const QNetworkProxy& p)
{
    if (p.type() != QNetworkProxy::HttpProxy) return QStringLiteral("nenhum");
    QString texto = QStringLiteral("%1:%2").arg(p.hostName()).arg(p.port());
    if (!p.user().isEmpty()) texto += QStringLiteral(" (usuário %1)").arg(p.user());
    return texto;
}

int versaoSite(const QStringList& argumentos)
{
    QStringList args = argumentos;
    // Only the first "--config" is found. A second one stays in args and makes the count check
    // below fail with a usage error.
    const int config = int(args.indexOf(QStringLiteral("--config")));
    if (config >= 0) {
        if (config + 1 >= args.size()) {
            rzt::cli::printErr(QStringLiteral("Uso: rzt-cli versao-site [--config ARQUIVO] [ENDEREÇO]"));
            return 2;
        }
        // This is done before the server address and the proxy are looked up, so both come from
        // the chosen file.
        rzt::Settings::setFilePath(args.at(config + 1));
        // The option and its value are removed wherever they appear, so ["X", "--config",
        // "a.conf"] leaves ["X"].
        args.remove(config, 2);
    }
    if (args.size() > 1) {
        rzt::cli::printErr(QStringLiteral("Uso: rzt-cli versao-site [--config ARQUIVO] [ENDEREÇO]"));
        return 2;
    }
    // An address given on the command line takes the place of the configured one.
    QString base = args.isEmpty() ? rzt::update::EnderecoDoServidor() : args.first();
    // Trailing slashes are dropped, so kCaminho is always appended to a base without one:
    // "servidor//" becomes "servidor".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);

    rzt::TdmPrincipal dm;
    dm.CarregaProxy();
    const QString versao = rzt::TdmPrincipal::programVersion();

    rzt::cli::printOut(
        QStringLiteral("Versão do programa: %1 (%2)").arg(versao).arg(rzt::update::NumeroDaVersao(versao)));
    rzt::cli::printOut(QStringLiteral("Servidor: %1").arg(base));
    rzt::cli::printOut(QStringLiteral("Proxy: %1").arg(descreveProxy(dm.download)));

    rzt::update::GanchosDaVerificacao ganchos;
    // The cancel flag is a constant false, so the probe runs until it connects, fails or reaches
    // the default time limit.
    ganchos.verificaConexao = [](const QUrl& site, const QNetworkProxy& proxy) {
        const std::atomic<bool> nunca{false};
        return rzt::update::Conecta(rzt::update::DestinoDaSonda(site, proxy),
                                    rzt::update::Sonda::kLimitePadraoMs, nunca);
    };
    const ConsultaDeVersao c =
        rzt::update::ConsultaSite(base, rzt::update::kCaminho, versao, dm.download, ganchos);

    using S = ConsultaDeVersao::Situacao;
    // The exit code is 0 only when the server gave a version number, whether the same or newer,
    // and 1 otherwise.
    switch (c.situacao) {
    case S::SemConexao:
        rzt::cli::printOut(QStringLiteral("Versão no site: (sem conexão)"));
        rzt::cli::printOut(
            QStringLiteral("A verificação terminaria aqui, sem mensagem, e tentaria de novo no próximo "
                           "início do programa."));
        return 1;
    case S::Falhou:
        rzt::cli::printOut(QStringLiteral("Versão no site: (não foi possível ler)"));
        // The error detail goes to standard error, while the summary lines stay on standard
        // output.
        rzt::cli::printErr(c.erro);
        rzt::cli::printOut(
            QStringLiteral("A verificação mostraria \"O sistema não conseguiu checar novas versões!\" "
                           "e tentaria de novo no próximo início do programa."));
        return 1;
    case S::SemDigitos:
        rzt::cli::printOut(
            QStringLiteral("Versão no site: \"%1\" (sem número de versão)").arg(c.linhaDoSite));
        rzt::cli::printOut(QStringLiteral("A verificação terminaria aqui, sem mensagem."));
        return 1;
    case S::Atualizada:
        rzt::cli::printOut(QStringLiteral("Versão no site: %1 (%2)").arg(c.linhaDoSite).arg(c.numeroSite));
        rzt::cli::printOut(
            QStringLiteral("O programa está atualizado: a verificação automática não diria nada e a "
                           "manual diria \"A sua versão do RZT está atualizada!\"; a próxima "
                           "verificação automática seria daqui a %1 dias.")
                .arg(rzt::update::kDiasAteProximaVerificacao));
        return 0;
    case S::NovaVersao:
        rzt::cli::printOut(QStringLiteral("Versão no site: %1 (%2)").arg(c.linhaDoSite).arg(c.numeroSite));
        rzt::cli::printOut(
            QStringLiteral("Há uma versão nova: a verificação perguntaria \"Existe uma nova versão "
                           "disponível. Deseja atualizar agora?\" e, com Sim, baixaria %1%2%3.")
                .arg(base, rzt::update::kCaminho, rzt::update::kPacote));
        return 0;
    }
    // Reached only if situacao holds a value outside the cases above.
    return 1;
}

const rzt::cli::Registration reg{"versao-site", "[--config ARQUIVO] [ENDEREÇO]",
                                 "Mostra a versão do programa e a do servidor de atualização (ENDEREÇO, ou "
                                 "[Atualizacao] Servidor do RZT.conf) e o que a verificação de versão faria; "
                                 "não altera nada",
                                 &versaoSite};

} // namespace
