#pragma once

#include "update/Sonda.h"

#include <QDialog>
#include <QNetworkProxy>
#include <QPointer>
#include <QUrl>
#include <memory>

class QLabel;
class QProgressBar;

namespace rzt::ui {

// "Verificando conectividade com o site...": waits for the probe of the
// update server, which runs on a thread of its own; the user may give up
// through the link (or Esc). Accepted: reachable; rejected: not reachable
// or given up.
class TfrmVerificaInternet : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVerificaInternet(QWidget* parent = nullptr);
    ~TfrmVerificaInternet() override;

    QUrl Site;
    QNetworkProxy proxy{QNetworkProxy::NoProxy};
    int limiteMs = update::Sonda::kLimitePadraoMs;

    QLabel* lblMensagem = nullptr;
    QProgressBar* animacao = nullptr;
    QLabel* lblCancelar = nullptr;
    std::shared_ptr<update::Sonda> checaInternet;

    void lblCancelarClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline QPointer<TfrmVerificaInternet> frmVerificaInternet;

// Shows the window until the probe answers: true when the server (or the
// proxy, when one is set) accepted a connection.
bool VerificaConexao(const QUrl& site, const QNetworkProxy& proxy);

} // namespace rzt::ui
