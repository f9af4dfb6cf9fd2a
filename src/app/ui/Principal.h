#pragma once

#include "widgets/AbreForm.h"

#include <QMainWindow>
#include <QStyle>
#include <QMap>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace rzt::ui {

// The main MDI window: menu, tool bar and status bar from which every other
// window is opened.
class TfrmPrincipal : public QMainWindow, public MdiHost
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    QWidget* hostWindow() override { return this; }
    // Menu actions by their names (Postos1, Lancamentos1, Sair1, ...).
    QAction* action(const QString& name) const;
    QMenu* mnuAparencia() const { return m_mnuAparencia; }
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* statusDate() const { return m_date; }
    QLabel* statusTime() const { return m_time; }

    void showChild(QWidget* w) override;

    // Backup and restore need the database closed: ask when windows are
    // open, close them from the last to the first, close the connection,
    // run the backup window, reopen the connection.
    void Backup1Click();
    // Opens the backup-and-restore window modally; set by the backup window's module.
    std::function<void()> abreBackup;
    // Repairs and compacts the database file, with the children and the
    // connection closed as for the backup.
    void Repararecompactar1Click();

    void Calculador1Click();
    void AjudadoRZT1Click();
    void SuporteOnLineviaChat1Click();
    void Sair1Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* addMenuAction(QMenu* menu, const QString& name, const QString& caption,
                           std::function<void()> handler = {});
    void addToolButton(const QString& name, const QString& caption, const QString& hint, const QString& menuAction,
                       QStyle::StandardPixmap icon);
    void atualizaRelogio();
    void semConexao(const std::function<void()>& work);

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_mnuAparencia = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QMap<QString, QAction*> m_actions;
};

inline QPointer<TfrmPrincipal> frmPrincipal;

} // namespace rzt::ui
