/*
 * Builds and runs the main window: an MDI area with the logo behind child windows, the menus, a
 * tool bar whose buttons mirror menu actions, and a status-bar clock. Menu actions are stored by
 * object name in m_actions, and addToolButton looks them up there, so a menu action must exist
 * before any button that points to it. Operations on the database file first close every child,
 * then run with the connection closed through semConexao. Closing the main window asks the
 * children first, and only then closes the database and quits.
 */
#include "app/ui/Principal.h"

#include "core/Contato.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/Clock.h"
#include "app/ui/Ajuda.h"
#include "app/ui/Aparencia.h"
#include "app/ui/Parametros.h"
#include "widgets/Application.h"
#include "app/ui/Artwork.h"
#include "app/ui/Sobre.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "maintenance/Compacta.h"
#include "maintenance/ui/Backup.h"
#include "maintenance/ui/LimpaBanco.h"
#include "movement/ui/Lancamentos.h"
#include "movement/ui/VariacoesEstoque.h"
#include "printing/ui/ConfigImpJato.h"
#include "printing/ui/Impressao.h"
#include "reports/ui/RelatorioResumo.h"
#include "reprocess/ui/CorrigeDecimais.h"
#include "reprocess/ui/Reprocessa.h"
#include "reprocess/ui/ReprocessaSaldos.h"
#include "stations/ui/Postos.h"
#include "update/ui/VerificaAtualizacao.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

namespace rzt::ui {

namespace {

// Grey MDI client area with the program's picture in the middle.
class LogoMdiArea : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

protected:
    // Paints the base first so the logo sits on the grey background. The logo is drawn centred at
    // a fixed 440×255, and skipped when the viewport is smaller in either direction, e.g. 400
    // pixels wide.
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
    // Built on the first paint that has room for it; the size never changes, so it is never
    // rebuilt.
    QPixmap m_logo;
};

// Programs that show a web page: the desktop's choice (x-www-browser on
// Debian, set when any graphical browser is installed) or a known browser.
const char* const kNavegadores[] = {"x-www-browser", "firefox",          "firefox-esr", "chromium",
                                    "google-chrome", "epiphany-browser", "konqueror",   "falkon"};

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

    // The Alt letters of the menu titles are none of the letters of the
    // register windows' tool bars (Incluir, Alterar, Excluir, Procurar,
    // Grava, Cancela, Primeiro, Anterior, Próximo, Último, Fechar) nor of
    // the main tool bar (Reprocessa, Sair), which work with a window open.
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("Ar&quivo"));
    addMenuAction(arquivo, QStringLiteral("Postos1"), QStringLiteral("&Postos"),
                  [] { AbreForm(frmPostos, false); });
    addMenuAction(arquivo, QStringLiteral("Lancamentos1"), QStringLiteral("&Lançamentos"),
                  [] { AbreForm(frmLancamentos, false); });
    arquivo->addSeparator();
    addMenuAction(arquivo, QStringLiteral("Sair1"), QStringLiteral("&Sair"), [this] { Sair1Click(); });

    QMenu* relatorios = menuBar()->addMenu(QStringLiteral("Re&latórios"));
    addMenuAction(relatorios, QStringLiteral("Zertandel1"), QStringLiteral("&Zertandel"),
                  [] { AbreForm(frmImpressao, false); });
    addMenuAction(relatorios, QStringLiteral("SaldodeCombustveis1"), QStringLiteral("Saldo de &Combustíveis"),
                  [] { AbreForm(frmImpSCombust, false); });
    addMenuAction(relatorios, QStringLiteral("SaldodeVendas1"), QStringLiteral("Saldo de &Vendas"),
                  [] { AbreForm(frmImpSVenda, false); });
    addMenuAction(relatorios, QStringLiteral("SaldodeRecebimentos1"), QStringLiteral("Saldo de &Recebimentos"),
                  [] { AbreForm(frmImpSRecebimentos, false); });
    relatorios->addSeparator();
    addMenuAction(relatorios, QStringLiteral("VariacoesdeEstoque1"), QStringLiteral("Variações de &Estoque"),
                  [] { AbreForm(frmVariacoes, false); });

    QMenu* ferramentas = menuBar()->addMenu(QStringLiteral("Ferramen&tas"));
    // The Aparência submenu stays empty here; MontaMenuEstilos fills it at the end of the
    // constructor.
    m_mnuAparencia = ferramentas->addMenu(QStringLiteral("&Aparência"));
    m_mnuAparencia->setObjectName(QStringLiteral("mnuAparencia"));
    addMenuAction(ferramentas, QStringLiteral("Backup1"), QStringLiteral("&Backup"),
                  [this] { Backup1Click(); });
    addMenuAction(ferramentas, QStringLiteral("ConfigurarMargensdoRZTJatoLaser1"),
                  QStringLiteral("Configurar &Impressão"),
                  [this] { AbreForm(frmConfigImpJato, true, [this] { return new TfrmConfigImpJato(this); }); });
    addMenuAction(ferramentas, QStringLiteral("ParmetrosdoSistema1"), QStringLiteral("&Parâmetros do Sistema"),
                  [this] { AbreForm(frmParametros, true, [this] { return new TfrmParametros(dialogParent(this)); }); });
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("ReprocessaValorAcumulado1"),
                  QStringLiteral("Reprocessa Valor Ac&umulado"),
                  [this] { AbreForm(frmReprocessa, true, [this] { return new TfrmReprocessa(this); }); });
    addMenuAction(ferramentas, QStringLiteral("ReprocessaSaldos1"), QStringLiteral("Reprocessa &Saldos"), [this] {
        AbreForm(frmReprocessaSaldos, true, [this] { return new TfrmReprocessaSaldos(this); });
    });
    addMenuAction(ferramentas, QStringLiteral("ReprocessaVendas1"), QStringLiteral("Reprocessa &Vendas"), [this] {
        AbreForm(frmReprocessaVendas, true, [this] { return new TfrmReprocessaVendas(this); });
    });
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("LimpaBancodeDados1"), QStringLiteral("&Limpa Banco de Dados"), [this] {
        AbreForm(frmLimpaBancos, true, [this] { return new TfrmLimpaBancos(dialogParent(this)); });
    });
    addMenuAction(ferramentas, QStringLiteral("ReparareCompactar1"), QStringLiteral("&Reparar e Compactar"),
                  [this] { Repararecompactar1Click(); });
    ferramentas->addSeparator();
    addMenuAction(ferramentas, QStringLiteral("Excluircasasdecimais1"),
                  QStringLiteral("&Excluir casas decimais"),
                  [this] { AbreForm(frmCorrigeDecimais, true, [this] { return new TfrmCorrigeDecimais(this); }); });
    ferramentas->addSeparator();
    QAction* calc = addMenuAction(ferramentas, QStringLiteral("Calculador1"), QStringLiteral("&Calculadora"),
                                  [this] { Calculador1Click(); });
    calc->setShortcut(QKeySequence(Qt::Key_F9));
    // ApplicationShortcut makes F9 work while any window of the program is active, not only the
    // main window.
    calc->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    addMenuAction(ajuda, QStringLiteral("AjudadoRZT1"), QStringLiteral("&Ajuda do RZT"),
                  [this] { AjudadoRZT1Click(); });
    addMenuAction(ajuda, QStringLiteral("SuporteOnLineviaChat1"), QStringLiteral("&Suporte On-Line via Chat"),
                  [this] { SuporteOnLineviaChat1Click(); });
    ajuda->addSeparator();
    addMenuAction(ajuda, QStringLiteral("Checarnovaverso1"), QStringLiteral("&Checar nova versão"),
                  [] { VerificaAtualizacao(1); });
    ajuda->addSeparator();
    addMenuAction(ajuda, QStringLiteral("Sobre2"), QStringLiteral("S&obre"),
                  [] { AbreForm(frmSobre, true); });

    // F10 opens the first menu; the arrows go on from there.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // value(0) yields null on an empty menu bar, which only clears the active action.
    connect(f10, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });

    m_toolBar = addToolBar(QStringLiteral("Ferramentas"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    // Each button triggers the menu action named in its fourth argument, so that action must
    // already exist; every one used here was added above.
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

    auto* rights = new QLabel(QStringLiteral("  © %1 - Todos os direitos reservados  ").arg(Contato::empresa()), this);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("lblData"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lblHora"));
    statusBar()->addWidget(rights, 1);
    statusBar()->addPermanentWidget(m_date);
    statusBar()->addPermanentWidget(m_time);
    // The one-second timer keeps the clock current, and the direct call fills the labels before
    // the first tick.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TfrmPrincipal::atualizaRelogio);
    timer->start(1000);
    atualizaRelogio();

    // Backup1Click calls whatever abreBackup holds. If it is empty, the children are still closed
    // and the connection is still closed and reopened.
    abreBackup = [this] { AbreForm(frmBackup, true, [this] { return new TfrmBackup(this); }); };

    // Registers this window as the MDI host; the destructor clears the host only while it still
    // points here.
    setMdiHost(this);

    // The saved style is applied before the menu is built, so the checked item is the style
    // actually in use.
    AplicaEstilo();
    MontaMenuEstilos(m_mnuAparencia);
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (mdiHost() == this)
        setMdiHost(nullptr);
}

// Creates the action and connects it through guarded when a handler is given. It records the
// action under name in m_actions, replacing any earlier one of the same name. The returned pointer
// lets callers add shortcuts.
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
    // action() returns null for an unknown name, so the target menu action must have been added
    // before this call.
    QAction* target = action(menuAction);
    auto* a = new QAction(style()->standardIcon(icon), caption, this);
    a->setObjectName(name);
    // The button shows the caption with its "&" letter underlined, and that
    // letter with Alt presses it.
    if (caption.contains(QLatin1Char('&'))) a->setIconText(caption);
    // With no hint, the tooltip is the caption without its &, e.g. "&Reprocessa" shows
    // "Reprocessa".
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    // The button copies the menu action's enabled state now and after every change, so disabling
    // the menu item disables the button too.
    a->setEnabled(target->isEnabled());
    connect(a, &QAction::triggered, target, &QAction::trigger);
    connect(target, &QAction::changed, a, [a, target] { a->setEnabled(target->isEnabled()); });
    m_toolBar->addAction(a);
    m_actions.insert(name, a);
}

QAction* TfrmPrincipal::action(const QString& name) const { return m_actions.value(name); }

void TfrmPrincipal::showChild(QWidget* w)
{
    // A widget shown before already has a QMdiSubWindow parent and is reused; only a new widget
    // gets a frame.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub) {
        sub = m_mdi->addSubWindow(w, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // Closing the frame deletes it along with the widget inside it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The window destroys itself on close; its frame goes with it.
        connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
        // A new frame is sized to its widget and placed at the top-left of the area.
        sub->adjustSize();
        sub->move(0, 0);
    }
    // A minimised or maximised child is restored to normal size before it is raised.
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    w->show();
    sub->show();
    sub->raise();
    // Activating the sub-window gives the child keyboard focus.
    m_mdi->setActiveSubWindow(sub);
}

void TfrmPrincipal::atualizaRelogio()
{
    const QDateTime now = clock().now();
    // The date reads day/month/year, e.g. 05/03/2024, padded with a space on each side.
    m_date->setText(QLatin1Char(' ') + now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' '));
    // The C locale fixes the am/pm marker, so 14:05:09 shows as "2:05:09 pm" whatever the user's
    // locale.
    m_time->setText(QLatin1Char(' ') + QLocale::c().toString(now.time(), QStringLiteral("h:mm:ss ap")) +
                    QLatin1Char(' '));
}

namespace {

// The backup and the repair work on the database file: the children go first
// (asking when there are any, closing from the last to the first). False
// when the user said No or a window refused to close.
bool fechaJanelasFilhas(QMdiArea* mdi)
{
    // Windows are listed in creation order so that the loop below closes the newest first.
    const QList<QMdiSubWindow*> children = mdi->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty())
        return true;
    const QString text = QStringLiteral("Para efetuar esta operação, o sistema fechará todas\r"
                                        "as telas abertas, podendo ocorrer a perca de Dados\r"
                                        "        caso não tenha sido gravado ainda.\r"
                                        "           Deseja continuar assim mesmo?");
    // Any answer but Yes, including closing the box, cancels the operation with nothing closed.
    if (showMessage(text, QStringLiteral("Atenção"), MessageIcon::Warning, Yes | No) != Yes)
        return false;
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->close();
    // A window that refused to close keeps the database in use.
    return mdi->subWindowList().isEmpty();
}

} // namespace

// Runs work with the connection closed and opens it again afterwards, in
// every case, the way start-up does: the file may now hold an older database
// (upgraded here) or a newer one (the program ends after its message).
void TfrmPrincipal::semConexao(const std::function<void()>& work)
{
    // dm may be null: the work still runs, with nothing to close or reopen.
    TdmPrincipal* dm = dmPrincipal();
    if (dm)
        dm->fechaBanco();
    const auto reabre = [this, dm] {
        if (!dm)
            return;
        dm->ReabreBanco();
        // The close is queued, not called at once, so the current command finishes before the main
        // window closes.
        if (dm->terminateRequested())
            QTimer::singleShot(0, this, &TfrmPrincipal::close);
    };
    // On an error the connection is reopened first and the error rethrown, so it still reaches
    // guarded. The plain call after the block covers the normal path.
    try {
        work();
    } catch (...) {
        reabre();
        throw;
    }
    reabre();
}

void TfrmPrincipal::Backup1Click()
{
    if (!fechaJanelasFilhas(m_mdi))
        return;
    semConexao([this] {
        if (abreBackup)
            abreBackup();
    });
}

void TfrmPrincipal::Repararecompactar1Click()
{
    TdmPrincipal* dm = dmPrincipal();
    // Without a data module there is no database path, so the user is not asked and no window is
    // closed.
    if (!dm || !fechaJanelasFilhas(m_mdi))
        return;
    semConexao([dm] {
        Compactacao r;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The scope guard restores the cursor even if the repair throws. The inner block ends
            // before the message box, so the box appears with the normal cursor.
            const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            r = ReparaECompactaBanco(dm->CaminhoBanco, Settings::databasePassword());
        }
        if (r.ok)
            showMessage(QStringLiteral("Dados reparados com sucesso!"), QStringLiteral("Reparo"),
                        MessageIcon::Information);
        else
            showMessage(QStringLiteral("Falha na reparação dos Dados!"), QStringLiteral("Reparo"),
                        MessageIcon::Error);
    });
}

void TfrmPrincipal::Calculador1Click()
{
    // An empty name means no calculator is known, so no launch is tried and the message is shown.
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
        // With no parent, the help window stands beside the main window. WA_DeleteOnClose deletes
        // it on close, and the QPointer then reads null, so the next click builds a new one.
        frmAjuda = new TfrmAjuda();
        frmAjuda->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Each opening returns to the contents page, even when the window was already open elsewhere
    // in the help.
    frmAjuda->browser()->home();
    frmAjuda->show();
    frmAjuda->raise();
    frmAjuda->activateWindow();
}

void TfrmPrincipal::SuporteOnLineviaChat1Click()
{
    // Without a browser the desktop's opener says nothing: ask first.
    const bool navegador = !qEnvironmentVariableIsEmpty("BROWSER") ||
                           std::any_of(std::begin(kNavegadores), std::end(kNavegadores), [](const char* n) {
                               return !launcher().findProgram(QLatin1String(n)).isEmpty();
                           });
    // A failed open shows the same message as having no browser; it includes the chat address so
    // it can be typed in by hand.
    if (!navegador || !launcher().openUrl(QUrl(Contato::chat())))
        showMessage(QStringLiteral("Não foi possível abrir o navegador. Instale um (por exemplo firefox-esr) "
                                   "ou acesse o suporte pelo endereço ") +
                        Contato::chat(),
                    QStringLiteral("Aviso"), MessageIcon::Warning);
}

// Goes through closeEvent like any other close of the main window.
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
    // The help window has no parent, so it is not closed with the main window unless closed here.
    if (frmAjuda)
        frmAjuda->close();
    // The database is closed only once every child window is gone.
    if (TdmPrincipal* dm = dmPrincipal())
        dm->fechaBanco();
    e->accept();
    // quit ends the event loop even when other top-level windows are still open.
    QApplication::quit();
}

} // namespace rzt::ui
