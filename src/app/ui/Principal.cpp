#include "app/ui/Principal.h"

#include "core/Contato.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/Clock.h"
#include "app/ui/Ajuda.h"
#include "widgets/Application.h"
#include "app/ui/Artwork.h"
#include "app/ui/Sobre.h"
#include "data/DataModule.h"
#include "maintenance/ui/Backup.h"
#include "movement/ui/Lancamentos.h"
#include "reprocess/ui/CorrigeDecimais.h"
#include "reprocess/ui/Reprocessa.h"
#include "reprocess/ui/ReprocessaSaldos.h"
#include "stations/ui/Postos.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace rzt::ui {

namespace {

// Grey MDI client area with the program's picture in the middle.
class LogoMdiArea : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        const QSize logo(440, 255);
        const QRect vp = viewport()->rect();
        if (vp.width() < logo.width() || vp.height() < logo.height())
            return;
        if (m_logo.isNull())
            m_logo = logoPixmap(logo);
        p.drawPixmap(vp.center() - QPoint(logo.width() / 2, logo.height() / 2), m_logo);
    }

private:
    QPixmap m_logo;
};

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Controle de R.Z.T."));
    move(0, 0);
    setWindowTitle(QStringLiteral("R.Z.T. - Zertandel - Versão ") + TdmPrincipal::programVersion());
    resize(1024, 700);

    m_mdi = new LogoMdiArea(this);
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdi);

    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("Arquivo"));
    addMenuAction(arquivo, QStringLiteral("Postos1"), QStringLiteral("Postos"), [] { AbreForm(frmPostos, false); });
    addMenuAction(arquivo, QStringLiteral("Lancamentos1"), QStringLiteral("Lançamentos"),
                  [] { AbreForm(frmLancamentos, false); });
    arquivo->addSeparator();
    addMenuAction(arquivo, QStringLiteral("Sair1"), QStringLiteral("Sair"), [this] { Sair1Click(); });

    QMenu* relatorios = menuBar()->addMenu(QStringLiteral("Relatórios"));
    addMenuAction(relatorios, QStringLiteral("Zertandel1"), QStringLiteral("Zertandel"));
    addMenuAction(relatorios, QStringLiteral("SaldodeCombustveis1"), QStringLiteral("Saldo de Combustíveis"));
    addMenuAction(relatorios, QStringLiteral("SaldodeVendas1"), QStringLiteral("Saldo de Vendas"));
    addMenuAction(relatorios, QStringLiteral("SaldodeRecebimentos1"), QStringLiteral("Saldo de Recebimentos"));

    QMenu* ferramentas = menuBar()->addMenu(QStringLiteral("Ferramentas"));
    m_mnuAparencia = ferramentas->addMenu(QStringLiteral("&Aparência"));
    m_mnuAparencia->setObjectName(QStringLiteral("mnuAparencia"));
    m_mnuAparencia->menuAction()->setEnabled(false);
    addMenuAction(ferramentas, QStringLiteral("Backup1"), QStringLiteral("Backup"), [this] { Backup1Click(); });
    addMenuAction(ferramentas, QStringLiteral("ConfigurarMargensdoRZTJatoLaser1"),
                  QStringLiteral("Configurar Impressão"));
    addMenuAction(ferramentas, QStringLiteral("ParmetrosdoSistema1"), QStringLiteral("Parâmetros do Sistema"));
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("ReprocessaValorAcumulado1"), QStringLiteral("Reprocessa Valor Acumulado"),
                  [this] { AbreForm(frmReprocessa, true, [this] { return new TfrmReprocessa(this); }); });
    addMenuAction(ferramentas, QStringLiteral("ReprocessaSaldos1"), QStringLiteral("Reprocessa Saldos"), [this] {
        AbreForm(frmReprocessaSaldos, true, [this] { return new TfrmReprocessaSaldos(this); });
    });
    addMenuAction(ferramentas, QStringLiteral("ReprocessaVendas1"), QStringLiteral("Reprocessa Vendas"), [this] {
        AbreForm(frmReprocessaVendas, true, [this] { return new TfrmReprocessaVendas(this); });
    });
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("LimpaBancodeDados1"), QStringLiteral("Limpa Banco de Dados"));
    addMenuAction(ferramentas, QStringLiteral("ReparareCompactar1"), QStringLiteral("Reparar e Compactar"));
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("Excluircasasdecimais1"), QStringLiteral("Excluir casas decimais"),
                  [this] { AbreForm(frmCorrigeDecimais, true, [this] { return new TfrmCorrigeDecimais(this); }); });
    ferramentas->addSeparator();
    QAction* calc = addMenuAction(ferramentas, QStringLiteral("Calculador1"), QStringLiteral("Calculadora"),
                                  [this] { Calculador1Click(); });
    calc->setShortcut(QKeySequence(Qt::Key_F9));
    calc->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("Ajuda"));
    addMenuAction(ajuda, QStringLiteral("AjudadoRZT1"), QStringLiteral("Ajuda do RZT"), [this] { AjudadoRZT1Click(); });
    addMenuAction(ajuda, QStringLiteral("SuporteOnLineviaChat1"), QStringLiteral("Suporte On-Line via Chat"),
                  [this] { SuporteOnLineviaChat1Click(); });
    ajuda->addSeparator();
    addMenuAction(ajuda, QStringLiteral("Checarnovaverso1"), QStringLiteral("Checar nova versão"));
    ajuda->addSeparator();
    addMenuAction(ajuda, QStringLiteral("Sobre2"), QStringLiteral("Sobre"), [] { AbreForm(frmSobre, true); });

    m_toolBar = addToolBar(QStringLiteral("Ferramentas"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    addToolButton(QStringLiteral("btPostos"), QStringLiteral("Postos"), QStringLiteral("Cadastro de Postos"),
                  QStringLiteral("Postos1"), QStyle::SP_DirHomeIcon);
    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Lançamentos"),
                  QStringLiteral("Lançamentos de Movimento"), QStringLiteral("Lancamentos1"),
                  QStyle::SP_FileDialogDetailedView);
    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("Imprime Livro"),
                  QStringLiteral("Impressão do Movimento"), QStringLiteral("Zertandel1"),
                  QStyle::SP_FileDialogContentsView);
    m_toolBar->addSeparator();
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("&Reprocessa"), QString(),
                  QStringLiteral("ReprocessaValorAcumulado1"), QStyle::SP_BrowserReload);
    m_toolBar->addSeparator();
    addToolButton(QStringLiteral("btnSuporte"), QStringLiteral("Suporte"), QString(),
                  QStringLiteral("SuporteOnLineviaChat1"), QStyle::SP_MessageBoxQuestion);
    m_toolBar->addSeparator();
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("&Sair"), QStringLiteral("Sai do Programa"),
                  QStringLiteral("Sair1"), QStyle::SP_DialogCloseButton);

    // Windows that later modules provide stay disabled until they are wired.
    for (const char* name : {"Zertandel1", "SaldodeCombustveis1", "SaldodeVendas1", "SaldodeRecebimentos1",
                             "ConfigurarMargensdoRZTJatoLaser1",
                             "ParmetrosdoSistema1", "LimpaBancodeDados1", "ReparareCompactar1",
                             "Checarnovaverso1"})
        action(QString::fromLatin1(name))->setEnabled(false);

    auto* rights = new QLabel(QStringLiteral("  © %1 - Todos os direitos reservados  ").arg(Contato::empresa()), this);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("lblData"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lblHora"));
    statusBar()->addWidget(rights, 1);
    statusBar()->addPermanentWidget(m_date);
    statusBar()->addPermanentWidget(m_time);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TfrmPrincipal::atualizaRelogio);
    timer->start(1000);
    atualizaRelogio();

    abreBackup = [this] { AbreForm(frmBackup, true, [this] { return new TfrmBackup(this); }); };

    setMdiHost(this);
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (mdiHost() == this)
        setMdiHost(nullptr);
}

QAction* TfrmPrincipal::addMenuAction(QMenu* menu, const QString& name, const QString& caption,
                                      std::function<void()> handler)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(name);
    // A command that fails shows its error and leaves everything as it was.
    if (handler)
        connect(a, &QAction::triggered, this, [handler] { guarded(handler); });
    m_actions.insert(name, a);
    return a;
}

void TfrmPrincipal::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                  const QString& menuAction, QStyle::StandardPixmap icon)
{
    QAction* target = action(menuAction);
    auto* a = new QAction(style()->standardIcon(icon), caption, this);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    a->setEnabled(target->isEnabled());
    connect(a, &QAction::triggered, target, &QAction::trigger);
    connect(target, &QAction::changed, a, [a, target] { a->setEnabled(target->isEnabled()); });
    m_toolBar->addAction(a);
    m_actions.insert(name, a);
}

QAction* TfrmPrincipal::action(const QString& name) const { return m_actions.value(name); }

void TfrmPrincipal::showChild(QWidget* w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub) {
        sub = m_mdi->addSubWindow(w, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The window destroys itself on close; its frame goes with it.
        connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
        sub->adjustSize();
        sub->move(0, 0);
    }
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    w->show();
    sub->show();
    sub->raise();
    m_mdi->setActiveSubWindow(sub);
}

void TfrmPrincipal::atualizaRelogio()
{
    const QDateTime now = clock().now();
    m_date->setText(QLatin1Char(' ') + now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' '));
    m_time->setText(QLatin1Char(' ') + QLocale::c().toString(now.time(), QStringLiteral("h:mm:ss ap")) +
                    QLatin1Char(' '));
}

void TfrmPrincipal::Backup1Click()
{
    const QList<QMdiSubWindow*> children = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (!children.isEmpty()) {
        const QString text = QStringLiteral("Para efetuar esta operação, o sistema fechará todas\r"
                                            "as telas abertas, podendo ocorrer a perca de Dados\r"
                                            "        caso não tenha sido gravado ainda.\r"
                                            "           Deseja continuar assim mesmo?");
        if (showMessage(text, QStringLiteral("Atenção"), MessageIcon::Warning, Yes | No) != Yes)
            return;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            (*it)->close();
        // A window that refused to close keeps the database in use.
        if (!m_mdi->subWindowList().isEmpty())
            return;
    }
    TdmPrincipal* dm = dmPrincipal();
    if (dm)
        dm->fechaBanco();
    if (abreBackup)
        abreBackup();
    if (dm)
        dm->abreBanco();
}

void TfrmPrincipal::Calculador1Click()
{
    const QString program = calculadora();
    if (program.isEmpty() || !launcher().startDetached(program, {}))
        showMessage(QStringLiteral("Não foi possível abrir a calculadora. Instale uma (por exemplo "
                                   "gnome-calculator) ou indique o programa em [Programas] Calculadora no "
                                   "arquivo de configuração."),
                    QStringLiteral("Aviso"), MessageIcon::Warning);
}

void TfrmPrincipal::AjudadoRZT1Click()
{
    // The help is a window of its own beside the main window, not an MDI child.
    if (!frmAjuda) {
        frmAjuda = new TfrmAjuda();
        frmAjuda->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmAjuda->browser()->home();
    frmAjuda->show();
    frmAjuda->raise();
    frmAjuda->activateWindow();
}

void TfrmPrincipal::SuporteOnLineviaChat1Click()
{
    if (!launcher().openUrl(QUrl(Contato::chat())))
        showMessage(QStringLiteral("Não foi possível abrir o navegador em ") + Contato::chat(), QStringLiteral("Aviso"),
                    MessageIcon::Warning);
}

void TfrmPrincipal::Sair1Click() { close(); }

void TfrmPrincipal::closeEvent(QCloseEvent* e)
{
    // Child windows get their say first: one that is still editing refuses
    // to close, and then the program stays open with nothing lost.
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    if (frmAjuda)
        frmAjuda->close();
    if (TdmPrincipal* dm = dmPrincipal())
        dm->fechaBanco();
    e->accept();
    QApplication::quit();
}

} // namespace rzt::ui
