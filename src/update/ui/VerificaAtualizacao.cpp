/*
 * Connects the generic version check to this program's windows: reachability is asked through
 * VerificaConexao, and the download through the download window, which receives the package path.
 */
#include "update/ui/VerificaAtualizacao.h"

#include "update/ChecaVersao.h"
#include "update/ui/DownloadNovaVersao.h"
#include "update/ui/VerificaInternet.h"
#include "widgets/AbreForm.h"

namespace rzt::ui {

void VerificaAtualizacao(int flag)
{
    update::GanchosDaVerificacao ganchos;
    ganchos.verificaConexao = [](const QUrl& site, const QNetworkProxy& proxy) {
        return VerificaConexao(site, proxy);
    };
    ganchos.baixaNovaVersao = [](const QString& arquivo) {
        AbreForm(frmDownloadNovaVersao, true, [&] {
            auto* w = new TfrmDownloadNovaVersao(dialogParent(nullptr));
            w->arquivoAtualizacao = arquivo;
            return w;
        });
    };
    update::VerificaAtualizacao(flag, ganchos);
}

} // namespace rzt::ui
