/*
 * Runs the download window. A single-shot timer fired after the window shows calls Timer1Timer,
 * which creates the HTTP client and runs update::BaixaNovaVersao in place, feeding progress to
 * downloadWork. m_trabalhando marks that call; closeEvent and reject turn a close during it into a
 * cancel of the client, and the window closes once the call has returned. On success
 * entregaPrograma ends this program and starts the hand-over script.
 */
#include "update/ui/DownloadNovaVersao.h"

#include "core/Launcher.h"
#include "data/DataModule.h"
#include "update/NovaVersao.h"
#include "update/Progresso.h"
#include "update/ServidorAtualizacao.h"
#include "widgets/Application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmDownloadNovaVersao::TfrmDownloadNovaVersao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDownloadNovaVersao"));
    setWindowTitle(QStringLiteral("Baixando nova versão"));
    setFixedSize(435, 106);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    setPalette(branco);

    lblTitulo = new QLabel(QStringLiteral("Aguarde. Baixando nova versão."), this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setPointSize(14);
    titulo.setBold(true);
    lblTitulo->setFont(titulo);
    lblStatus2 = new QLabel(this);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    lblStatus2->setAlignment(Qt::AlignCenter);
    lblStatus2->setFixedWidth(399);
    QPalette marinho = lblStatus2->palette();
    marinho.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblStatus2->setPalette(marinho);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setFixedSize(399, 34);
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    lblTempoEstimado = new QLabel(this);
    lblTempoEstimado->setObjectName(QStringLiteral("lblTempoEstimado"));
    QFont pequeno = lblTempoEstimado->font();
    pequeno.setPointSizeF(pequeno.pointSizeF() * 0.85);
    lblTempoEstimado->setFont(pequeno);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 6, 18, 4);
    layout->setSpacing(2);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblStatus2, 0, Qt::AlignHCenter);
    layout->addWidget(ProgressBar2, 0, Qt::AlignHCenter);
    layout->addWidget(lblTempoEstimado, 0, Qt::AlignHCenter);

    // The 400 ms delay lets the window paint before the download runs from inside Timer1Timer.
    Timer1 = new QTimer(this);
    Timer1->setInterval(400);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });

    // programaPadrao, when set, chooses another program to replace instead of the running one.
    const QFileInfo programa(programaPadrao.isEmpty() ? QCoreApplication::applicationFilePath()
                                                      : programaPadrao);
    pasta = programa.absolutePath();
    executavel = programa.fileName();
    // quit only asks the event loop to end, so the detached script still starts; the script itself
    // waits for this process to exit.
    entregaPrograma = [](const QString& script) {
        if (TdmPrincipal* dm = dmPrincipal()) dm->requestTerminate();
        QCoreApplication::quit();
        launcher().startDetached(QStringLiteral("/bin/sh"), {script});
    };
}

void TfrmDownloadNovaVersao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window again while a download is running, or after a client was created, does
    // not start another.
    if (!m_http && !m_trabalhando) Timer1->start();
}

QNetworkProxy TfrmDownloadNovaVersao::proxyDoPrograma() const
{
    TdmPrincipal* dm = dmPrincipal();
    return dm ? dm->download : QNetworkProxy(QNetworkProxy::NoProxy);
}

void TfrmDownloadNovaVersao::Timer1Timer()
{
    Timer1->stop();
    const QString base = update::EnderecoDoServidor();
    m_http = std::make_unique<update::ClienteHttp>(proxyDoPrograma());
    m_trabalhando = true;
    m_fechar = false;
    lblStatus2->setText(update::TextoConectando(QUrl(base).host()));
    lblTempoEstimado->clear();
    Inicio.start();

    QString script;
    try {
        script = update::BaixaNovaVersao(*m_http, base, arquivoAtualizacao, pasta, executavel,
                                         QCoreApplication::applicationPid(),
                                         [this](qint64 n, qint64 total) { downloadWork(n, total); });
    } catch (...) {
        m_trabalhando = false;
        lblStatus2->clear();
        if (m_fechar) QTimer::singleShot(0, this, &QWidget::close);
        throw;
    }
    // m_trabalhando must be false before close() below, or closeEvent would ignore it.
    m_trabalhando = false;
    lblStatus2->clear();
    repaint();
    if (script.isEmpty()) {
        // Cancelled by closing the window: nothing was changed.
        close();
        return;
    }
    lblStatus2->setText(QStringLiteral("Iniciando a nova versão..."));
    if (entregaPrograma) entregaPrograma(script);
    accept();
}

void TfrmDownloadNovaVersao::downloadWork(qint64 recebidos, qint64 total)
{
    if (total > 0) {
        // The +1 keeps the maximum above zero for packages under qtdDiv bytes; 2048 of 5000 bytes
        // gives range 0..5 and value 2.
        ProgressBar2->setRange(0, int(total / qtdDiv) + 1);
        ProgressBar2->setValue(int(recebidos / qtdDiv));
    } else {
        // An unknown or zero total turns the bar into a busy indicator.
        ProgressBar2->setRange(0, 0);
    }
    lblStatus2->setText(update::TextoBaixando(recebidos, total));
    lblTempoEstimado->setText(update::TextoTempoRestante(Inicio.elapsed(), recebidos, total));
}

void TfrmDownloadNovaVersao::closeEvent(QCloseEvent* e)
{
    if (m_trabalhando) {
        // The transfer stops; the window closes when the handler has returned.
        m_fechar = true;
        m_http->cancela();
        // Ignoring the event keeps the window open while Timer1Timer is still on the stack.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmDownloadNovaVersao::reject()
{
    // Esc during the transfer goes through close() so it cancels exactly like the close button.
    if (m_trabalhando) {
        close();
        return;
    }
    QDialog::reject();
}

} // namespace rzt::ui
