/*
 * Shows the rule text about whole meter readings and, on "Atualizar", runs ExcluiCasasDecimais
 * over the main database while a progress bar follows its callback. While that call runs, the
 * m_executando flag blocks a second click, Escape and the close button. When the call returns, the
 * window closes itself. The scope guard gives back the button and cursor even when the call
 * throws.
 */
#include "reprocess/ui/CorrigeDecimais.h"

#include "data/DataModule.h"
#include "reprocess/CasasDecimais.h"
#include "widgets/Application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmCorrigeDecimais::TfrmCorrigeDecimais(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCorrigeDecimais"));
    setWindowTitle(QStringLiteral("Exclusão das Casas Decimais"));

    auto* quadro = new QFrame(this);
    quadro->setObjectName(QStringLiteral("Panel1"));
    quadro->setFrameShape(QFrame::StyledPanel);
    quadro->setFrameShadow(QFrame::Sunken);
    const auto rotulo = [quadro](const QString& texto, bool centro) {
        auto* l = new QLabel(texto, quadro);
        l->setAlignment(centro ? Qt::AlignHCenter : Qt::AlignLeft);
        return l;
    };
    auto* texto = new QVBoxLayout(quadro);
    texto->setSpacing(2);
    QLabel* titulo = rotulo(QStringLiteral("Conforme rege a PORTARIA DNC Nº 26/92"), false);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    texto->addWidget(titulo);
    texto->addWidget(rotulo(
        QStringLiteral("VII - O preenchimento dos campos do RZT será feito da seguinte forma"), false));
    texto->addWidget(rotulo(
        QStringLiteral("5.3 - Volume registrado no encerrante de fechamento do dia (desprezar os decimais);"),
        false));
    texto->addWidget(rotulo(
        QStringLiteral("5.4 - Volume registrado no encerrante de abertura do dia (desprezar os decimais);"),
        false));
    texto->addSpacing(10);
    for (const char* linha :
         {"Portanto, caso você tenha lançado com casas decimais, ", "e está tendo problemas na impressão, ",
          "clique no botão atualizar para corrigir os dados lançados. ",
          "As casas decimais serão excluídas."})
        texto->addWidget(rotulo(QString::fromUtf8(linha), true));

    Button1 = new QPushButton(QStringLiteral("&Atualizar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(12);
    ProgressBar1->setValue(0);

    auto* janela = new QVBoxLayout(this);
    janela->addWidget(quadro);
    janela->addWidget(Button1, 0, Qt::AlignHCenter);
    janela->addWidget(ProgressBar1);
    janela->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

void TfrmCorrigeDecimais::Button1Click()
{
    // A re-entry while a run is on returns at once, before anything is disabled or started.
    if (m_executando) return;
    m_executando = true;
    Button1->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // Runs on every exit, including a throw from ExcluiCasasDecimais, so the button and cursor
    // never stay locked.
    const auto fim = qScopeGuard([this] {
        m_executando = false;
        Button1->setEnabled(true);
        unsetCursor();
    });
    ExcluiCasasDecimais(dmPrincipal()->Banco(), [this](int feitas, int total) {
        // The range is set on each call because the total comes only from the callback; for
        // example, feitas 250 of total 1000 fills a quarter of the bar.
        ProgressBar1->setRange(0, total);
        ProgressBar1->setValue(feitas);
        // Repaints the bar between steps while clicks and keys stay queued, so the user cannot act
        // on the window mid-run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Cleared before close because closeEvent and reject refuse while it is set; the scope guard
    // would clear it only after close had already been ignored.
    m_executando = false;
    close();
}

void TfrmCorrigeDecimais::reject()
{
    // Escape is ignored during a run so the dialog cannot be dismissed while the statements are
    // running.
    if (!m_executando) QDialog::reject();
}

void TfrmCorrigeDecimais::closeEvent(QCloseEvent* e)
{
    if (m_executando) {
        // Ignoring the event keeps the window open; the run ends on its own and Button1Click then
        // closes the window.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace rzt::ui
