#pragma once

#include "maintenance/archive/BackupFile.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QProgressBar;
class QToolBar;

namespace rzt::ui {

// Backs the database up into RZT.bkp in a folder the user picks (split over
// diskettes on a floppy drive), offers to mail it to the support, and
// restores the database from such a backup. Always modal; the database
// connection is closed while it is open.
class TfrmBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* parent = nullptr);
    ~TfrmBackup() override;

    // The database folder; the database file is Caminho/Dados.mdb.
    QString Caminho;
    // True when opened by the main window (closing frees the window); false
    // in restore-only mode, where "&Fechar" ends with Cancel and a
    // successful restore with OK.
    bool fechar = true;

    QToolBar* ToolBar1 = nullptr;
    QAction* btCopia = nullptr;
    QAction* btRestaura = nullptr;
    QAction* ToolButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    TBackupFile Backup;
    // The files handed to the component: the database for a backup, the
    // archive for the e-mail step.
    QStringList Arquivos;

    void btCopiaClick();
    void btRestauraClick();
    void ToolButton1Click();
    void BackupProgress(const QString& fileName, TPercentage percent, bool& cont);
    void BackupNeedDisk(quint16 diskId, bool& cont);
    // Hands the files of Arquivos to the user's mail program.
    void EnviaEmail();

    // A backup or a restore is under way: the tool bar is disabled and the
    // window does not close.
    bool running() const { return m_running; }

    // Restore-only mode, for the database-location window: restores into
    // caminho and gives true, with the folder in caminho, when a restore
    // succeeded; false when the window was closed without one.
    static bool restauraSomente(QString& caminho);

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString databaseFile() const;
    void setRunning(bool on);

    bool m_running = false;
    // The folder of the run when it is on a diskette (for the disk prompts).
    QString m_floppyFolder;
};

inline QPointer<TfrmBackup> frmBackup;

} // namespace rzt::ui
