#pragma once

#include "update/ClienteHttp.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace rzt::ui {

// "Baixando nova versão": downloads the update package with its progress,
// puts it in place of the program and hands over to the new program. A
// failure is shown and leaves the old program in place; closing the window
// while the package arrives cancels the transfer.
class TfrmDownloadNovaVersao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDownloadNovaVersao(QWidget* parent = nullptr);

    QString arquivoAtualizacao; // path of the package on the server
    QString unidade = QStringLiteral("kb");
    qint64 qtdDiv = 1024;
    QElapsedTimer Inicio;

    // The program to replace: the running one, or programaPadrao when set.
    QString pasta;
    QString executavel;
    static inline QString programaPadrao;
    // Ends this program and starts the hand-over script.
    std::function<void(const QString& script)> entregaPrograma;

    QLabel* lblTitulo = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* lblTempoEstimado = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
    bool trabalhando() const { return m_trabalhando; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void downloadWork(qint64 recebidos, qint64 total);

    QNetworkProxy proxyDoPrograma() const;
    std::unique_ptr<update::ClienteHttp> m_http;
    bool m_trabalhando = false;
    bool m_fechar = false;
};

inline QPointer<TfrmDownloadNovaVersao> frmDownloadNovaVersao;

} // namespace rzt::ui
