/*
 * A fixed-size dialog that copies the database into an archive in a chosen folder, can mail that
 * archive, and restores the database from one. Both actions pick a folder, check the diskette
 * state, ask for confirmation, then run the TBackupFile component between setRunning(true) and
 * setRunning(false), which locks the toolbar and makes closeEvent and reject refuse to close. The
 * component calls back into BackupProgress and BackupNeedDisk. m_floppyFolder is set only for a
 * ready diskette and tells BackupNeedDisk which folder to flush and check again. restauraSomente
 * reuses the dialog with fechar false, so a successful restore ends exec with Accepted.
 */
#include "maintenance/ui/Backup.h"

#include "core/Contato.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "maintenance/EmailBackup.h"
#include "maintenance/Floppy.h"
#include "maintenance/RestauraBanco.h"
#include "importing/ui/ImportaMdb.h"
#include "widgets/BotaoFerramenta.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace rzt::ui {

namespace {

// This is the fixed archive name inside the chosen folder; both copy and restore look only for it.
const QString kArquivo = QStringLiteral("RZT.bkp");

// The component gives stored names with '\' and local ones with '/'.
QString withoutFolder(const QString& fileName)
{
    // Whichever separator comes last wins. With no separator, cut is -1 and the whole name is
    // kept: "C:\dados\RZT.mdb" gives "RZT.mdb", and "RZT.mdb" stays as it is.
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return fileName.mid(cut + 1);
}

} // namespace

TfrmBackup::TfrmBackup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup e Restauração"));

    ToolBar1 = novaBarraFerramentas(this);
    btCopia = novaAcaoNaBarra(ToolBar1, QStringLiteral("btCopia"), QStringLiteral("&Copiar"),
                           QStyle::SP_DialogSaveButton, QSize(55, 52));
    btRestaura = novaAcaoNaBarra(ToolBar1, QStringLiteral("btRestaura"), QStringLiteral("&Restaurar"),
                              QStyle::SP_DialogOpenButton, QSize(55, 52));
    ToolButton1 = novaAcaoNaBarra(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("&Fechar"),
                               QStyle::SP_DialogCloseButton, QSize(55, 52));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    Label2 = new QLabel(QStringLiteral("Arquivos :"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label1->setFixedWidth(152);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);
    ProgressBar1->setToolTip(QStringLiteral("Andamento da Cópia/Restauração"));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(ProgressBar1, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(panel);
    auto* importa = new QHBoxLayout;
    importa->setContentsMargins(6, 6, 6, 6);
    importa->addWidget(botaoImportaDoWindows(this));
    layout->addLayout(importa);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The layout fixes the window's size: wide enough for the title bar to
    // show the whole title (bold on most desktops) beside its buttons.
    QFont negrito = font();
    negrito.setBold(true);
    // The title's bold width plus 150 pixels for the title-bar buttons, and never under 230: a
    // title 120 pixels wide gives 270.
    panel->setMinimumWidth(std::max(230, QFontMetrics(negrito).horizontalAdvance(windowTitle()) + 150));

    connect(btCopia, &QAction::triggered, this, [this] { guarded([this] { btCopiaClick(); }); });
    connect(btRestaura, &QAction::triggered, this, [this] { guarded([this] { btRestauraClick(); }); });
    connect(ToolButton1, &QAction::triggered, this, [this] { guarded([this] { ToolButton1Click(); }); });

    // Copies are always full, at maximum compression, with no file-list entry, and they leave
    // archive flags alone.
    Backup.setBackupMode(bmAll);
    Backup.setCompressionLevel(clMax);
    Backup.setRestoreMode(rmAll);
    Backup.setSetArchiveFlag(false);
    Backup.setRestoreFullPath(false);
    Backup.setSaveFileID(false);
    Backup.setBackupTitle(QString());
    Backup.OnProgress = [this](const QString& f, TPercentage p, bool& cont) { BackupProgress(f, p, cont); };
    Backup.OnNeedDisk = [this](quint16 disk, bool& cont) { BackupNeedDisk(disk, cont); };

    // Without a data module Caminho stays empty, and databaseFile then gives the bare file name,
    // relative to the working directory.
    if (TdmPrincipal* dm = dmPrincipal()) Caminho = dm->CaminhoBanco;
    fechar = true;
}

TfrmBackup::~TfrmBackup() = default;

QString TfrmBackup::databaseFile() const
{
    return QDir(Caminho).filePath(TdmPrincipal::databaseFileName());
}

void TfrmBackup::setRunning(bool on)
{
    m_running = on;
    ToolBar1->setEnabled(!on);
    // Clearing the floppy folder when a run ends stops a later BackupNeedDisk from flushing or
    // testing a stale folder.
    if (!on) m_floppyFolder.clear();
}

void TfrmBackup::closeEvent(QCloseEvent* e)
{
    // Closing in the middle of a run would destroy the component under it.
    if (m_running || Backup.Busy()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmBackup::reject()
{
    // Escape is refused during a run for the same reason a close is.
    if (m_running || Backup.Busy()) return;
    QDialog::reject();
}

void TfrmBackup::ToolButton1Click()
{
    // In restore-only mode, reject makes exec return Rejected, so restauraSomente reports that
    // nothing was restored.
    if (fechar)
        close();
    else
        reject();
}

void TfrmBackup::BackupProgress(const QString& fileName, TPercentage percent, bool&)
{
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    // The file label is emptied once the run reaches 100 percent.
    Label1->setText(percent >= 100 ? QString() : withoutFolder(fileName));
}

void TfrmBackup::BackupNeedDisk(quint16 diskId, bool& cont)
{
    // The diskette just filled is flushed before the user is asked to swap it.
    if (!m_floppyFolder.isEmpty()) flushFolder(m_floppyFolder);
    for (;;) {
        const auto answer =
            showMessage(QStringLiteral("Coloque o disco %1\re pressione Ok para continuar.").arg(diskId),
                        QStringLiteral("Confirmação"), MessageIcon::Question, Ok | Cancel);
        if (answer != Ok) {
            // Setting cont to false stops the component before it opens the next volume.
            cont = false;
            return;
        }
        // OK with the drive still empty (the new diskette not mounted yet): ask again.
        if (m_floppyFolder.isEmpty() || floppyState(m_floppyFolder) != FloppyState::Empty) return;
        QApplication::beep();
    }
}

void TfrmBackup::btCopiaClick()
{
    if (m_running || Backup.Busy()) return;
    // The list is reset on every copy because a mail sent after an earlier copy replaced it with
    // the archive path.
    Arquivos = {databaseFile()};

    const QString folder = fileDialogs().existingDirectory(
        this, QStringLiteral("Selecione a pasta será feito o Backup"), QDir::homePath());
    if (folder.isEmpty()) return;

    const FloppyState floppy = floppyState(folder);
    if (floppy == FloppyState::Empty) {
        QApplication::beep();
        showMessage(QStringLiteral("Insira um disquete no drive e \r pressione Copia novamente"),
                    QStringLiteral("Atenção"), MessageIcon::Information);
        return;
    }
    // A ready diskette splits the archive into volumes of FloppyVolumeSize; any other folder gets
    // 0, which means no size limit.
    Backup.setMaxSize(floppy == FloppyState::Ready ? FloppyVolumeSize : 0);

    const QString archive = QDir(folder).filePath(kArquivo);
    if (QFileInfo::exists(archive) &&
        showMessage(QStringLiteral("Este backup já existe,\rDeseja sobrescrevê-lo?"),
                    QStringLiteral("Atenção"), MessageIcon::Information, Yes | No) != Yes)
        return;

    // A missing database would make an empty archive that looks like a good backup.
    if (!QFileInfo::exists(Arquivos.first())) {
        showMessage(QStringLiteral("Banco de dados não encontrado:\r") + Arquivos.first(),
                    QStringLiteral("Erro"), MessageIcon::Error);
        return;
    }

    bool done = false, raised = false;
    {
        // Released however the run ends, or the window could never close again.
        setRunning(true);
        const auto running = qScopeGuard([this] { setRunning(false); });
        // The folder is kept only for diskettes, so BackupNeedDisk flushes and checks nothing on
        // other media.
        if (floppy == FloppyState::Ready) m_floppyFolder = folder;
        try {
            // Backup can throw BackupError, for example when a listed file cannot be opened while
            // it is measured; otherwise it returns false on failure or stop.
            done = Backup.Backup(Arquivos, archive);
        } catch (const BackupError&) {
            raised = true;
        }
        // A diskette is flushed only after a run that did not throw, so it may be removed safely.
        if (!raised && floppy == FloppyState::Ready) flushFolder(folder);
    }
    if (raised) {
        showMessage(QStringLiteral("Erro no Backup! Tente novamente com outro disco!"),
                    QStringLiteral("Erro"), MessageIcon::Error);
        return;
    }
    // A failed or stopped run shows no further message here.
    if (!done) return;
    showMessage(QStringLiteral("Cópia efetuada com Sucesso!"), QStringLiteral("Cópia"),
                MessageIcon::Information);

    if (showMessage(QStringLiteral("Deseja enviar o Backup por e-mail?"), QStringLiteral("RZT"),
                    MessageIcon::Question, Yes | No) == Yes) {
        // The mail carries the archive just written instead of the database.
        Arquivos = {archive};
        EnviaEmail();
    }
}

void TfrmBackup::EnviaEmail()
{
    for (const QString& file : std::as_const(Arquivos)) {
        // Each missing file is asked for again until it appears or the user cancels, and a cancel
        // sends nothing.
        while (!QFileInfo::exists(file)) {
            if (showMessage(
                    QStringLiteral("Arquivo não encontrado! Insira o disco correto e clique em OK para "
                                   "continuar!"),
                    QStringLiteral("Backup Email"), MessageIcon::Question, Ok | Cancel) != Ok)
                return;
        }
    }
    // The subject names the customer read from the database with the configured password.
    const QString subject = backupMailSubject(customerName(databaseFile(), Settings::databasePassword()));

    // The mail program's window is the user's to finish; this one waits for it.
    setEnabled(false);
    const MailHandOff handed = handToMailProgram(Contato::suporte(), subject, Arquivos);
    setEnabled(true);
    if (handed != MailHandOff::Handed)
        showMessage(QStringLiteral("Erro enquanto tetava enviar o email"), QStringLiteral("Erro"),
                    MessageIcon::Error);
}

void TfrmBackup::btRestauraClick()
{
    if (m_running || Backup.Busy()) return;
    const QString folder = fileDialogs().existingDirectory(
        this, QStringLiteral("Onde está o Backup a ser restaurado"), QDir::homePath());
    if (folder.isEmpty()) return;

    const FloppyState floppy = floppyState(folder);
    if (floppy == FloppyState::Empty) {
        QApplication::beep();
        showMessage(QStringLiteral("Insira um disquete no drive e \rpressione Restaura novamente"),
                    QStringLiteral("Atenção"), MessageIcon::Information);
        return;
    }

    const QString archive = QDir(folder).filePath(kArquivo);
    if (!QFileInfo::exists(archive)) {
        showMessage(QStringLiteral("Arquivo não encontrado\rInsira o disco correto"), QStringLiteral("Erro"),
                    MessageIcon::Error);
        return;
    }

    if (showMessage(QStringLiteral("Este processo repassa os arquivos de um\r"
                                   "   disco de backup para o seu disco,\r"
                                   "    podendo ocorrer perca de Dados\r"
                                   "              Deseja continuar?"),
                    QStringLiteral("Atenção"), MessageIcon::Information, Yes | No) != Yes)
        return;

    DatabaseRestore result;
    QString raised;
    {
        setRunning(true);
        const auto running = qScopeGuard([this] { setRunning(false); });
        try {
            // restoreDatabase works on the same component, so its progress and disk prompts reach
            // this dialog too.
            result = restoreDatabase(Backup, archive, Caminho, Settings::databasePassword());
        } catch (const BackupError& e) {
            raised = e.text();
        }
    }
    if (!raised.isEmpty()) {
        // A thrown error is shown with its own text and skips the outcome check below.
        showMessage(raised, QStringLiteral("Erro"), MessageIcon::Error);
        return;
    }

    switch (result.outcome) {
    case DatabaseRestore::Restored:
        showMessage(QStringLiteral("Restauração efetuada com Sucesso!"), QStringLiteral("RZT"),
                    MessageIcon::Information);
        // Only the restore-only dialog closes on success; the full dialog stays open.
        if (!fechar) accept();
        break;
    case DatabaseRestore::Stopped:
        break; // the component has told about its error, or the user stopped
    default:
        // Any other outcome is shown with the message the result gives for it.
        showMessage(result.message(), QStringLiteral("Erro"), MessageIcon::Error);
        break;
    }
}

bool TfrmBackup::restauraSomente(QString& caminho)
{
    // The shared dialog is created only if it does not exist yet, then set up for restore alone:
    // the copy button is hidden and closing rejects.
    if (!frmBackup) frmBackup = new TfrmBackup();
    frmBackup->btCopia->setVisible(false);
    frmBackup->Caminho = caminho;
    frmBackup->fechar = false;
    const bool restored = frmBackup->exec() == QDialog::Accepted;
    // Caminho is copied back only when the restore was accepted, so the caller's path is left
    // unchanged on a cancel or a failure.
    if (restored) caminho = frmBackup->Caminho;
    delete frmBackup;
    return restored;
}

} // namespace rzt::ui
