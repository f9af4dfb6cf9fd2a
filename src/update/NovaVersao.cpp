/*
 * Downloads the update package and its detached signature over one ClienteHttp, then hands both to
 * InstalaPacote and writes the restart script with EscreveTroca.
 */
#include "update/NovaVersao.h"

#include "update/Pacote.h"
#include "update/ServidorAtualizacao.h"

namespace rzt::update {

QString BaixaNovaVersao(ClienteHttp& http, const QString& base, const QString& arquivoAtualizacao,
                        const QString& pasta, const QString& executavel, qint64 pid,
                        const ClienteHttp::Progresso& progresso)
{
    // Checked before any download, so an unusable key costs no transfer.
    const QByteArray chave = ChavePublica();
    if (chave.isEmpty())
        throw ErroAtualizacao(
            QStringLiteral("A chave pública de atualização ([Atualizacao] ChavePublica) não é "
                           "válida. Nada foi alterado."));

    const QString endereco = base + arquivoAtualizacao;
    const ClienteHttp::Resposta pacote = http.get(QUrl(endereco), progresso);
    // A cancel at either download returns empty text with nothing installed.
    if (pacote.cancelada) return {};
    if (!pacote.ok) throw ErroAtualizacao(pacote.erro);
    // No progress callback here: only the package download is reported.
    const ClienteHttp::Resposta assinatura = http.get(QUrl(endereco + kExtensaoAssinatura));
    if (assinatura.cancelada) return {};
    if (!assinatura.ok)
        throw ErroAtualizacao(
            QStringLiteral("O pacote de atualização foi recusado: não foi possível obter a sua "
                           "assinatura digital. Nada foi alterado.\n") +
            assinatura.erro);

    InstalaPacote(pacote.corpo, assinatura.corpo, chave, pasta, executavel);
    return EscreveTroca(pasta, executavel, pid);
}

} // namespace rzt::update
