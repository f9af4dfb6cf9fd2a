/*
 * Compares the version text on the update server with the program's own and acts on the result.
 * ConsultaSite probes the server through the verificaConexao hook, fetches the version file with
 * ClienteHttp and turns both versions into numbers with NumeroDaVersao. ChecaNovaVersao turns each
 * Situacao into a message or a silent return and records the next-check date only when the
 * server's version was read. VerificaAtualizacao supplies the data module's database, version
 * query and proxy.
 */
#include "update/ChecaVersao.h"

#include "core/Clock.h"
#include "core/Digitos.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "sql/Database.h"
#include "sql/Dataset.h"
#include "update/ClienteHttp.h"
#include "update/ServidorAtualizacao.h"

#include <limits>

namespace rzt::update {

qint64 NumeroDaVersao(const QString& versao)
{
    const QString digitos = SoNumeros(versao);
    bool ok = false;
    // toLongLong fails both on empty text and on digits past the 64-bit range; the line below
    // tells them apart, and empty text gives 0.
    const qint64 n = digitos.toLongLong(&ok);
    // More digits than a 64-bit number holds: far above any real version.
    return ok ? n : (digitos.isEmpty() ? 0 : std::numeric_limits<qint64>::max());
}

ConsultaDeVersao ConsultaSite(const QString& base, const QString& caminho, const QString& versaoPrograma,
                              const QNetworkProxy& proxy, const GanchosDaVerificacao& ganchos)
{
    ConsultaDeVersao c;
    // Set first, so every result, even a failed one, carries the program's number.
    c.numeroPrograma = NumeroDaVersao(versaoPrograma);

    // 1.
    if (!ganchos.verificaConexao || !ganchos.verificaConexao(QUrl(base), proxy)) {
        c.situacao = ConsultaDeVersao::Situacao::SemConexao;
        return c;
    }

    // 2–3. The file is read from memory: nothing is written to the current folder.
    ClienteHttp http(proxy);
    const ClienteHttp::Resposta r = http.get(EnderecoNoServidor(base, caminho + kArquivoVersao));
    if (!r.ok) {
        c.situacao = ConsultaDeVersao::Situacao::Falhou;
        c.erro = r.erro;
        return c;
    }
    const QString texto = QString::fromUtf8(r.corpo);
    // Only the first line, trimmed of surrounding spaces, is compared; the rest of the file is
    // ignored.
    c.linhaDoSite = texto.section(QLatin1Char('\n'), 0, 0).trimmed();

    // 4.
    if (SoNumeros(c.linhaDoSite).isEmpty()) {
        c.situacao = ConsultaDeVersao::Situacao::SemDigitos;
        return c;
    }
    c.numeroSite = NumeroDaVersao(c.linhaDoSite);
    // Equal numbers count as up to date; only a strictly larger server number offers the download.
    c.situacao = c.numeroPrograma < c.numeroSite ? ConsultaDeVersao::Situacao::NovaVersao
                                                 : ConsultaDeVersao::Situacao::Atualizada;
    return c;
}

void ChecaNovaVersao(const QString& produto, const QString& base, const QString& caminho, bool manual,
                     sql::Database& atualiza, sql::Dataset* qrVersao, const QString& versao,
                     const QString& pacote, const QString& tabela, const QNetworkProxy& proxy,
                     const GanchosDaVerificacao& ganchos)
{
    const ConsultaDeVersao c = ConsultaSite(base, caminho, versao, proxy, ganchos);
    using S = ConsultaDeVersao::Situacao;
    switch (c.situacao) {
    // Both return before the date update below, so the next run checks again.
    case S::SemConexao:
    case S::SemDigitos:
        return;
    case S::Falhou:
        // Shown in silent mode too, and it also skips the date update.
        showMessage(
            QStringLiteral("O sistema não conseguiu checar novas versões! Tente novamente mais tarde ou "
                           "verifique as configurações do Proxy!"),
            QStringLiteral("Erro"), MessageIcon::Warning);
        return;
    case S::NovaVersao:
        // 5.
        if (showMessage(QStringLiteral("Existe uma nova versão disponível. Deseja atualizar agora?"),
                        QStringLiteral("Atualização"), MessageIcon::Question, Yes | No) == Yes &&
            ganchos.baixaNovaVersao)
            ganchos.baixaNovaVersao(caminho + pacote);
        break;
    case S::Atualizada:
        // 6.
        if (manual)
            showMessage(QStringLiteral("A sua versão do ") + produto + QStringLiteral(" está atualizada!"),
                        QStringLiteral("Versão atualizada"), MessageIcon::Information);
        break;
    }

    // 7.
    atualiza.execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET DataSite = :Data"),
                     {{QStringLiteral("Data"), clock().today().addDays(kDiasAteProximaVerificacao)}});
    // Refreshed only when open, so a view of the version table shows the new date.
    if (qrVersao && qrVersao->isActive()) qrVersao->refresh();
}

void VerificaAtualizacao(int flag, const GanchosDaVerificacao& ganchos)
{
    TdmPrincipal* dm = dmPrincipal();
    // Without a data module there is no database to record in, so nothing is checked.
    if (!dm) return;
    ChecaNovaVersao(kProduto, EnderecoDoServidor(), kCaminho, flag != 0, dm->Banco(), &dm->qrVersao(),
                    TdmPrincipal::programVersion(), kPacote, kTabelaVersao, dm->download, ganchos);
}

} // namespace rzt::update
