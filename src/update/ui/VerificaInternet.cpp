/*
 * Shows a frameless waiting window while a Sonda probes the update server or its proxy. showEvent
 * starts the probe once; its answer closes the window as accepted or rejected. The link, Esc and
 * the destructor all cancel the probe so that a late answer is dropped. VerificaConexao turns the
 * window's result into true or false.
 */
#include "update/ui/VerificaInternet.h"

#include "widgets/AbreForm.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmVerificaInternet::TfrmVerificaInternet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmVerificaInternet"));
    setWindowTitle(QStringLiteral("Verificando conectividade"));
    setFixedSize(450, 106);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameShape(QFrame::Box);
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    painel->setPalette(branco);

    lblMensagem = new QLabel(QStringLiteral("Verificando conectividade com o site..."), painel);
    lblMensagem->setAlignment(Qt::AlignCenter);
    QFont negrito = lblMensagem->font();
    negrito.setBold(true);
    lblMensagem->setFont(negrito);
    // A running bar stands for the animation while the probe waits.
    animacao = new QProgressBar(painel);
    animacao->setRange(0, 0);
    animacao->setTextVisible(false);
    animacao->setMaximumHeight(14);
    lblCancelar = new QLabel(QStringLiteral("Clique aqui  para cancelar verificação"), painel);
    lblCancelar->setObjectName(QStringLiteral("lblCancelar"));
    lblCancelar->setCursor(Qt::PointingHandCursor);
    QPalette azul = lblCancelar->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 0xCC));
    lblCancelar->setPalette(azul);
    // The link appears only when the probe starts, in showEvent.
    lblCancelar->setVisible(false);
    // The filter supplies the hover underline and the click, which a QLabel does not have.
    lblCancelar->installEventFilter(this);

    auto* dentro = new QVBoxLayout(painel);
    dentro->addWidget(lblMensagem);
    dentro->addWidget(animacao);
    dentro->addWidget(lblCancelar, 0, Qt::AlignRight);
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(painel);

    // Without a parent the window is centred on the primary screen's free area.
    if (!parent)
        if (QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
}

TfrmVerificaInternet::~TfrmVerificaInternet()
{
    // The attempt may go on for a while; its answer must not come here.
    if (checaInternet) checaInternet->cancela();
}

void TfrmVerificaInternet::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The probe is started only on the first show; later shows keep the same one.
    if (checaInternet) return;
    lblCancelar->setVisible(true);
    // The guarded pointer drops an answer that arrives after the window has been destroyed.
    QPointer<TfrmVerificaInternet> janela(this);
    checaInternet = update::Sonda::inicia(
        update::DestinoDaSonda(Site, proxy),
        [janela](bool conectou) {
            if (janela) janela->done(conectou ? QDialog::Accepted : QDialog::Rejected);
        },
        limiteMs);
}

void TfrmVerificaInternet::lblCancelarClick()
{
    // Cancelling before done means the probe's result cannot arrive after the rejection.
    if (checaInternet) checaInternet->cancela();
    done(QDialog::Rejected);
}

void TfrmVerificaInternet::reject()
{
    lblCancelarClick();
}

bool TfrmVerificaInternet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblCancelar) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = lblCancelar->font();
            f.setUnderline(event->type() == QEvent::Enter);
            lblCancelar->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            lblCancelarClick();
            // Returning true stops the release from reaching the label.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool VerificaConexao(const QUrl& site, const QNetworkProxy& proxy)
{
    bool conectou = false;
    AbreForm(frmVerificaInternet, true, [&] {
        auto* w = new TfrmVerificaInternet(dialogParent(nullptr));
        w->Site = site;
        w->proxy = proxy;
        // The finished handler records whether the window ended as accepted; anything else,
        // including giving up, counts as not reachable.
        QObject::connect(w, &QDialog::finished, w, [&conectou](int r) { conectou = r == QDialog::Accepted; });
        return w;
    });
    return conectou;
}

} // namespace rzt::ui
