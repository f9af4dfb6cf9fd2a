/*
 * Drives the backup and restore window (TfrmBackup) through its buttons, checking the prompts, the
 * files written and the database contents. Message boxes, folder pickers, the external program
 * launcher and floppy detection are all replaced by recording fakes. Answers are queued before a
 * button is triggered, because a run asks its questions synchronously and the queued answers meet
 * them in order. Each test gets a fresh one-station database from init, while the large database
 * built once in initTestCase forces an archive split over several diskettes. Tests that open the
 * window modally act on it through frmBackup from a zero-delay timer.
 */
#include "app/ui/Principal.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "data/ui/ConfigBD.h"
#include "maintenance/Arquivos.h"
#include "maintenance/Floppy.h"
#include "maintenance/archive/BackupFile.h"
#include "maintenance/ui/Backup.h"
#include "support/BancoAntigo.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;
using namespace rzt::test;

namespace {

// Lists every entry, hidden ones included and "." and ".." left out, sorted by name, so a test can
// compare a folder's whole content with one exact list; a folder that does not exist gives an
// empty list.
QStringList files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Records and answers like RecordingMessageSink, and lets a test look at the
// window while a message is up (in the middle of a run).
class WatchingSink : public RecordingMessageSink
{
public:
    // The hook runs before the base class records and answers the request, so it sees the window
    // as it is while the question is up, and requests() inside the hook does not yet hold the
    // current question.
    MessageButton show(const MessageRequest& request) override
    {
        if (onShow) onShow(request);
        return RecordingMessageSink::show(request);
    }
    // Empty means no hook; init clears it so a hook capturing one test's locals never runs in the
    // next test.
    std::function<void(const MessageRequest&)> onShow;
};

// %1 is the number of the diskette asked for; the disk picked in the folder dialog is the first
// one, so prompts start at 2.
const QString kDiskPrompt = QStringLiteral("Coloque o disco %1\re pressione Ok para continuar.");
// Shown before every restore and compared character for character, including the padding and the
// \r breaks.
const QString kRestoreQuestion = QStringLiteral("Este processo repassa os arquivos de um\r"
                                                "   disco de backup para o seu disco,\r"
                                                "    podendo ocorrer perca de Dados\r"
                                                "              Deseja continuar?");

} // namespace

// The fakes are members so they outlive each test's window, and the Scoped* guards install them
// for one test at a time.
class BackupWindowTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    WatchingSink messages;
    QueuedFileDialogs pickers;
    RecordingLauncher launches;
    std::unique_ptr<ScopedMessageSink> sinkGuard;
    std::unique_ptr<ScopedFileDialogs> pickersGuard;
    std::unique_ptr<ScopedLauncher> launcherGuard;
    // Recreated for each test with the single station "Posto Atual" and closed, so the window can
    // read or replace the file.
    std::unique_ptr<TestDatabase> banco;
    // Built once in initTestCase and shared by the floppy tests, which only archive it and compare
    // against its bytes.
    std::unique_ptr<TestDatabase> grande; // spans three diskettes
    // Folder to state reported by the floppy probe; a folder missing from the map reports
    // NotFloppy and is treated as an ordinary folder.
    QMap<QString, FloppyState> floppies;

    // An archive of a database with one station, made the way the window makes it.
    QString archiveOf(const QString& station, const QString& folder)
    {
        // The temporary database lives only inside this call; the archive is written before it
        // goes out of scope.
        TestDatabase other;
        other.addStation(station);
        // Closed before archiving so the archiver reads the file with no connection held on it.
        other.db().close();
        TBackupFile writer;
        const QString bkp = QDir(folder).filePath("RZT.bkp");
        QDir().mkpath(folder);
        // An empty string reports failure; every caller wraps the call in QVERIFY(!...isEmpty()).
        if (!writer.Backup({other.path()}, bkp)) return {};
        return bkp;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Settings go to a file in the temporary folder, so values written by the tests, such as
        // Contato/Cliente, stay inside it.
        Settings::setFilePath(dir.filePath("RZT.conf"));
        // The lambda reads floppies on every call, so a test changes what a drive reports just by
        // editing the map, even from a message hook in the middle of a run.
        setFloppyProbe(
            [this](const QString& folder) { return floppies.value(folder, FloppyState::NotFloppy); });

        grande = std::make_unique<TestDatabase>();
        grande->addStation("Posto Grande");
        // The database is encrypted: these rows do not shrink in the archive.
        addFiller(grande->db(), 6400);
        grande->db().close();
        // Guards the three-volume expectation of the floppy tests: the file must exceed twice
        // (FloppyVolumeSize - 16484) bytes.
        QVERIFY(QFileInfo(grande->path()).size() > 2 * (FloppyVolumeSize - 16484));
    }
    // Clears the probe, whose lambda captures this and must not be called after the test object is
    // gone.
    void cleanupTestCase() { setFloppyProbe({}); }

    // Fakes are reset before the guards are created, so each guard installs a cleared object
    // rather than one holding the last test's queue.
    void init()
    {
        messages.clear();
        messages.onShow = nullptr;
        pickers = QueuedFileDialogs();
        launches = RecordingLauncher();
        floppies.clear();
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
        pickersGuard = std::make_unique<ScopedFileDialogs>(&pickers);
        launcherGuard = std::make_unique<ScopedLauncher>(&launches);
        banco = std::make_unique<TestDatabase>();
        banco->addStation("Posto Atual");
        banco->db().close();
    }
    void cleanup()
    {
        // Guards go first, uninstalling the fakes in reverse order of installation, then the test
        // database is removed.
        launcherGuard.reset();
        pickersGuard.reset();
        sinkGuard.reset();
        banco.reset();
    }

    // Checks captions, tooltip, progress range and maximum compression on a window where nothing
    // has been pressed.
    void looksAsDesigned()
    {
        TfrmBackup w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Backup e Restauração"));
        QCOMPARE(w.btCopia->text(), QStringLiteral("&Copiar"));
        QCOMPARE(w.btRestaura->text(), QStringLiteral("&Restaurar"));
        QCOMPARE(w.ToolButton1->text(), QStringLiteral("&Fechar"));
        QCOMPARE(w.Label2->text(), QStringLiteral("Arquivos :"));
        QCOMPARE(w.ProgressBar1->maximum(), 100);
        QCOMPARE(w.ProgressBar1->toolTip(), QStringLiteral("Andamento da Cópia/Restauração"));
        QVERIFY(w.fechar);
        QCOMPARE(w.Backup.CompressionLevel(), clMax);
    }

    // Each row gives the answer to the e-mail question, the programs the launcher reports as
    // present, the launcher's exit code, the configured client, the expected subject (empty when
    // no launch is expected) and whether an error message follows; with no client the subject uses
    // the first station, "Backup do RZT - Posto Atual", and with "Rede Sol" it becomes "Backup do
    // RZT - Rede Sol".
    void backupIntoAFolder_data()
    {
        QTest::addColumn<MessageButton>("sendMail");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("mailError");
        const QStringList xdg{"xdg-email"};
        QTest::newRow("sem e-mail") << No << xdg << 0 << QString() << QString() << false;
        QTest::newRow("e-mail, nome do primeiro posto")
            << Yes << xdg << 0 << QString() << QString("Backup do RZT - Posto Atual") << false;
        QTest::newRow("e-mail, cliente configurado")
            << Yes << xdg << 0 << QString("Rede Sol") << QString("Backup do RZT - Rede Sol") << false;
        QTest::newRow("sem xdg-email") << Yes << QStringList() << 0 << QString() << QString() << true;
        QTest::newRow("xdg-email falha")
            << Yes << xdg << 1 << QString() << QString("Backup do RZT - Posto Atual") << true;
    }
    void backupIntoAFolder()
    {
        QFETCH(MessageButton, sendMail);
        QFETCH(QStringList, available);
        QFETCH(int, exitCode);
        QFETCH(QString, cliente);
        QFETCH(QString, subject);
        QFETCH(bool, mailError);
        Settings::write("Contato", "Cliente", cliente);
        Settings::write("Contato", "Suporte", "suporte@exemplo.com.br");
        // An empty list, as in the "sem xdg-email" row, makes the launcher report the program as
        // absent, which must end in the error message with no launch.
        launches.available = available;
        launches.exitCode = exitCode;

        // Blanks and quotes in the folder reach xdg-email unchanged.
        const QString folder = dir.filePath("Backup \"do\" posto ") + QTest::currentDataTag();
        QDir().mkpath(folder);
        pickers.answers << folder;
        // Ok answers the success message and sendMail the e-mail question, in the order the window
        // asks them.
        messages.queueAnswer(Ok);
        messages.queueAnswer(sendMail);

        TfrmBackup w;
        w.Caminho = banco->folder();
        // trigger runs the whole backup before returning, so everything below reads the state
        // after the run.
        w.btCopia->trigger();

        QCOMPARE(pickers.titles, QStringList{"Selecione a pasta será feito o Backup"});
        QCOMPARE(files(folder), QStringList{"RZT.bkp"});
        // A plain folder sets no volume size and the archive stays one file, unlike the floppy
        // case where MaxSize is FloppyVolumeSize.
        QCOMPARE(w.Backup.MaxSize(), 0);
        QCOMPARE(w.ProgressBar1->value(), 100);
        QCOMPARE(w.Label1->text(), QString());
        QVERIFY(w.ToolBar1->isEnabled());
        QStringList expected{"Cópia efetuada com Sucesso!", "Deseja enviar o Backup por e-mail?"};
        // Only the two rows with mailError expect a third message.
        if (mailError) expected << "Erro enquanto tetava enviar o email";
        QCOMPARE(messages.texts(), expected);
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Cópia"));
        QCOMPARE(messages.requests()[1].title, QStringLiteral("RZT"));
        QCOMPARE(messages.requests()[1].buttons, Yes | No);
        if (mailError) QCOMPARE(messages.requests()[2].title, QStringLiteral("Erro"));

        // An empty subject covers both the "sem e-mail" row, where No was answered, and the "sem
        // xdg-email" row, where the program is absent; neither may launch anything.
        if (subject.isEmpty()) {
            QVERIFY(launches.launches.isEmpty());
        } else {
            QCOMPARE(launches.launches.size(), 1);
            QCOMPARE(launches.launches[0].program, QStringLiteral("/usr/bin/xdg-email"));
            // The folder with blanks and quotes appears as one argument, exactly as built.
            QCOMPARE(launches.launches[0].arguments,
                     (QStringList{"--subject", subject, "--attach", folder + "/RZT.bkp",
                                  "suporte@exemplo.com.br"}));

            // A second backup after the e-mail step archives the database again, not the archive.
            pickers.answers << folder;
            // Yes answers the overwrite question, since RZT.bkp now exists, Ok the success message
            // and No the e-mail question.
            for (MessageButton b : {Yes, Ok, No})
                messages.queueAnswer(b);
            w.btCopia->trigger();
            // Ending on the e-mail question shows the second run completed the whole backup.
            QCOMPARE(messages.texts().last(), QStringLiteral("Deseja enviar o Backup por e-mail?"));
        }

        // The archive holds the whole database under its own name.
        TBackupFile reader;
        QList<BackupEntry> entries;
        // Listar fills entries from the archive's header; after a second run this checks that
        // RZT.bkp holds the database and not the previous archive.
        QVERIFY(reader.Listar(folder + "/RZT.bkp", entries));
        QCOMPARE(entries.size(), 1);
        // Entry names carry backslash separators; the size must equal the database file's size, so
        // the whole file was archived.
        QVERIFY(entries[0].name.endsWith("\\Dados.mdb"));
        QCOMPARE(entries[0].size, QFileInfo(banco->path()).size());
    }

    void mailAsksForAMissingAttachment()
    {
        launches.available = {"xdg-email"};
        TfrmBackup w;
        w.Caminho = banco->folder();
        // Arquivos names a file in a folder that was never created, standing for an archive on a
        // disk that was taken out.
        w.Arquivos = {dir.filePath("disquete-retirado/RZT.bkp")};
        // Cancel ends the request loop; the launcher must not be called.
        messages.queueAnswer(Cancel);
        w.EnviaEmail();
        QCOMPARE(
            messages.texts(),
            QStringList{"Arquivo não encontrado! Insira o disco correto e clique em OK para continuar!"});
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Backup Email"));
        QCOMPARE(messages.requests()[0].buttons, Ok | Cancel);
        QVERIFY(launches.launches.isEmpty());
    }

    void overwriteIsAskedFirst()
    {
        const QString folder = dir.filePath("sobrescrever");
        QVERIFY(writeFile(folder + "/RZT.bkp", "backup antigo"));
        TfrmBackup w;
        w.Caminho = banco->folder();

        pickers.answers << folder;
        // No leaves the old archive byte for byte.
        messages.queueAnswer(No);
        w.btCopia->trigger();
        QCOMPARE(messages.texts(), QStringList{"Este backup já existe,\rDeseja sobrescrevê-lo?"});
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Atenção"));
        QCOMPARE(messages.requests()[0].buttons, Yes | No);
        QCOMPARE(readAll(folder + "/RZT.bkp"), QByteArray("backup antigo"));

        messages.clear();
        pickers.answers << folder;
        // Yes to overwrite, Ok to the success message, No to the e-mail question.
        messages.queueAnswer(Yes);
        messages.queueAnswer(Ok);
        messages.queueAnswer(No);
        w.btCopia->trigger();
        // value(1) because index 0 holds the overwrite question.
        QCOMPARE(messages.texts().value(1), QStringLiteral("Cópia efetuada com Sucesso!"));
        QVERIFY(readAll(folder + "/RZT.bkp") != QByteArray("backup antigo"));

        // A folder without the database makes no backup that looks good.
        messages.clear();
        // A Caminho with no database in it must end in a single error and leave no archive in the
        // chosen folder.
        w.Caminho = dir.filePath("sem-banco");
        pickers.answers << dir.filePath("outra");
        w.btCopia->trigger();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Erro"));
        QVERIFY(!QFile::exists(dir.filePath("outra/RZT.bkp")));
    }

    void floppyBackupAndRestoreAskForEachDisk()
    {
        const QString floppy = dir.filePath("disquete");
        QDir().mkpath(floppy);
        // Ready makes the picked folder count as a floppy, so the window splits the archive into
        // FloppyVolumeSize volumes and asks for each further disk.
        floppies[floppy] = FloppyState::Ready;

        TfrmBackup w;
        w.Caminho = grande->folder();
        // Shown so that the close attempt in the hook can be told apart from a window that was
        // never visible.
        w.show();

        // While a run is under way the window neither closes nor starts another one.
        bool closedDuringRun = true, toolBarEnabled = true;
        // -1 tells the hook never ran; true and true likewise fail the checks below unless the
        // hook overwrote them.
        qsizetype pickersDuringRun = -1;
        messages.onShow = [&](const MessageRequest& r) {
            // Acts only at the second-disk prompt, when the archive is partly written and the run
            // is in progress.
            if (r.text != kDiskPrompt.arg(2)) return;
            QVERIFY(w.running());
            toolBarEnabled = w.ToolBar1->isEnabled();
            // Either close() accepting or the window becoming hidden counts as closing during the
            // run.
            closedDuringRun = w.close() || !w.isVisible();
            w.reject();
            // Both buttons must be ignored mid-run; a started run would open a second picker and
            // raise the count above 1.
            w.btCopiaClick();
            w.btRestauraClick();
            pickersDuringRun = pickers.titles.size();
        };

        pickers.answers << floppy;
        // Ok for disk 2, Ok for disk 3, Ok for the success message, No for the e-mail question.
        for (MessageButton b : {Ok, Ok, Ok, No})
            messages.queueAnswer(b);
        w.btCopia->trigger();
        QCOMPARE(messages.texts(),
                 (QStringList{kDiskPrompt.arg(2), kDiskPrompt.arg(3), "Cópia efetuada com Sucesso!",
                              "Deseja enviar o Backup por e-mail?"}));
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Confirmação"));
        QCOMPARE(messages.requests()[0].icon, MessageIcon::Question);
        QCOMPARE(messages.requests()[0].buttons, Ok | Cancel);
        QCOMPARE(w.Backup.MaxSize(), FloppyVolumeSize);
        // Sorted by name, so RZT.bkp, the first volume, comes after the numbered ones; each file
        // must fit one diskette.
        QCOMPARE(files(floppy), (QStringList{"RZT.002", "RZT.003", "RZT.bkp"}));
        for (const QString& f : files(floppy))
            QVERIFY2(QFileInfo(floppy + '/' + f).size() <= FloppyVolumeSize, qPrintable(f));
        QVERIFY(!closedDuringRun);
        QVERIFY(!toolBarEnabled);
        QCOMPARE(pickersDuringRun, 1);
        QVERIFY(w.isVisible());

        // The same disks, in the same order, bring the database back.
        messages.clear();
        messages.onShow = nullptr;
        // The restore target is the small database, so the byte comparison below can only pass if
        // all three volumes were read back in order.
        w.Caminho = banco->folder();
        pickers.answers << floppy;
        // Yes to the restore question, Ok for disks 2 and 3, Ok for the success message.
        for (MessageButton b : {Yes, Ok, Ok, Ok})
            messages.queueAnswer(b);
        w.btRestaura->trigger();
        QCOMPARE(messages.texts(), (QStringList{kRestoreQuestion, kDiskPrompt.arg(2), kDiskPrompt.arg(3),
                                                "Restauração efetuada com Sucesso!"}));
        QCOMPARE(readAll(banco->path()), readAll(grande->path()));
    }

    void cancelOnADiskPromptStops()
    {
        const QString floppy = dir.filePath("disquete-cancelado");
        QDir().mkpath(floppy);
        floppies[floppy] = FloppyState::Ready;
        TfrmBackup w;
        w.Caminho = grande->folder();
        pickers.answers << floppy;
        // OK while the next diskette is not mounted yet asks again.
        messages.onShow = [&](const MessageRequest&) {
            floppies[floppy] = messages.requests().isEmpty() ? FloppyState::Empty : FloppyState::Ready;
        };
        messages.queueAnswer(Ok);
        messages.queueAnswer(Cancel);
        w.btCopia->trigger();
        QCOMPARE(messages.texts(), (QStringList{kDiskPrompt.arg(2), kDiskPrompt.arg(2)}));
        // After a cancel the toolbar is enabled again and no run is left active.
        QVERIFY(w.ToolBar1->isEnabled());
        QVERIFY(!w.running());
    }

    void emptyFloppyDrive_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("text");
        // The two texts differ in spacing after the \r and are compared exactly.
        QTest::newRow("copiar") << true << "Insira um disquete no drive e \r pressione Copia novamente";
        QTest::newRow("restaurar") << false << "Insira um disquete no drive e \rpressione Restaura novamente";
    }
    void emptyFloppyDrive()
    {
        QFETCH(bool, backup);
        QFETCH(QString, text);
        const QString floppy = dir.filePath("drive-vazio");
        // The folder is never created; the probe alone reports the empty drive, and nothing may be
        // written there.
        floppies[floppy] = FloppyState::Empty;
        TfrmBackup w;
        w.Caminho = banco->folder();
        pickers.answers << floppy;
        (backup ? w.btCopia : w.btRestaura)->trigger();
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Atenção"));
        QCOMPARE(messages.requests()[0].icon, MessageIcon::Information);
        QVERIFY(!QFile::exists(floppy + "/RZT.bkp"));
    }

    void restoreReplacesTheDatabase()
    {
        const QString folder = dir.filePath("restaurar");
        QVERIFY(!archiveOf("Posto Restaurado", folder).isEmpty());
        TfrmBackup w;
        w.Caminho = banco->folder();
        w.show();
        pickers.answers << folder;
        // Yes answers the restore question; the success message follows.
        messages.queueAnswer(Yes);
        w.btRestaura->trigger();
        QCOMPARE(pickers.titles, QStringList{"Onde está o Backup a ser restaurado"});
        QCOMPARE(messages.texts(), (QStringList{kRestoreQuestion, "Restauração efetuada com Sucesso!"}));
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Atenção"));
        QCOMPARE(messages.requests()[1].title, QStringLiteral("RZT"));
        // stationNames reads the replaced file, which must now hold only the archived station.
        QCOMPARE(stationNames(banco->path()), QStringList{"Posto Restaurado"});
        // Only Dados.mdb remains in the database folder, so no extracted or temporary file is left
        // behind.
        QCOMPARE(files(banco->folder()), QStringList{"Dados.mdb"});
        // Opened by the main window, it stays open for more work.
        QVERIFY(w.isVisible());
    }

    void restoreLeavesTheDatabase_data()
    {
        QTest::addColumn<QByteArray>("archive"); // "" none, "db" a good one, else the bytes of RZT.bkp
        QTest::addColumn<QByteArray>("inside");  // a file named dados.mdb to archive instead of a database
        QTest::addColumn<MessageButton>("answer");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<QString>("lastTitle");
        QTest::newRow("sem backup na pasta")
            << QByteArray() << QByteArray() << Yes << "Arquivo não encontrado\rInsira o disco correto"
            << "Erro";
        QTest::newRow("pergunta respondida Não")
            << QByteArray("db") << QByteArray() << No << kRestoreQuestion << "Atenção";
        // An archive that itself reads fine but holds a dados.mdb that is not a database the
        // program opens; the restore must stop at opening it and keep the current database.
        QTest::newRow("banco do programa para Windows")
            << QByteArray("db") << QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(5000, 'x') << Yes
            << "O banco de dados deste backup não abre com a senha do RZT\r"
               "(backup feito pelo programa para Windows, ou arquivo danificado).\r"
               "O banco de dados atual não foi alterado."
            << "Erro";
        // A two-byte RZT.bkp whose header the reader cannot parse.
        QTest::newRow("cabeçalho ilegível")
            << QByteArray("\7\0") << QByteArray() << Yes << "Impossível ler o arquivo"
            << "Erro";
    }
    void restoreLeavesTheDatabase()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QByteArray, inside);
        QFETCH(MessageButton, answer);
        QFETCH(QString, lastText);
        QFETCH(QString, lastTitle);
        const QString folder = dir.filePath("nao-restaura ") + QTest::currentDataTag();
        QDir().mkpath(folder);
        // "db" with no inside makes a real archive; "db" with inside archives those bytes under
        // the lower-case name dados.mdb; other non-empty bytes are written straight to RZT.bkp;
        // empty leaves the folder without an archive.
        if (archive == "db" && inside.isEmpty()) {
            QVERIFY(!archiveOf("Posto Restaurado", folder).isEmpty());
        } else if (archive == "db") {
            QVERIFY(writeFile(folder + "/origem/dados.mdb", inside));
            TBackupFile writer;
            QVERIFY(writer.Backup({folder + "/origem/dados.mdb"}, folder + "/RZT.bkp"));
        } else if (!archive.isEmpty()) {
            QVERIFY(writeFile(folder + "/RZT.bkp", archive));
        }
        // Byte snapshot, so any change to the database, even a partial one, fails the comparison.
        const QByteArray before = readAll(banco->path());

        TfrmBackup w;
        w.Caminho = banco->folder();
        pickers.answers << folder;
        messages.queueAnswer(answer);
        w.btRestaura->trigger();
        QVERIFY(!messages.texts().isEmpty());
        QCOMPARE(messages.texts().last(), lastText);
        QCOMPARE(messages.requests().last().title, lastTitle);
        // No row may reach the success message, even after an error that comes late in the run.
        QVERIFY(!messages.texts().contains("Restauração efetuada com Sucesso!"));
        QCOMPARE(readAll(banco->path()), before);
        QCOMPARE(files(banco->folder()), QStringList{"Dados.mdb"});
        QVERIFY(w.ToolBar1->isEnabled());
    }

    void restoreOnlyModeFromTheDatabaseLocationWindow()
    {
        const QString source = dir.filePath("para-config");
        QVERIFY(!archiveOf("Posto da Configuração", source).isEmpty());
        QTemporaryDir programa;

        QString offered;
        bool copiaVisible = true;
        // Replaces the configuration window's restore hook: records the folder offered, redirects
        // the restore to a temporary folder and calls the real restauraSomente; the zero-delay
        // timer fires inside that call's modal loop, where it reads the Copiar button's visibility
        // and restores through frmBackup.
        TformConfigBD::restauraBackup = [&](QString& caminho) {
            offered = caminho;
            caminho = programa.path() + "/";
            QTimer::singleShot(0, this, [&] {
                // Copiar must be hidden, since the window only restores in this mode.
                copiaVisible = frmBackup->ToolBar1->widgetForAction(frmBackup->btCopia)->isVisible();
                pickers.answers << source;
                messages.queueAnswer(Yes);
                frmBackup->btRestaura->trigger();
            });
            return TfrmBackup::restauraSomente(caminho);
        };
        TformConfigBD config;
        config.show();
        config.btRestaurar->setEnabled(true); // revealed by Shift+Ctrl
        config.btRestaurar->click();
        // Reset so the following tests see the default hook.
        TformConfigBD::restauraBackup = nullptr;

        // The folder offered is the application's own folder, with a trailing slash.
        QCOMPARE(offered, QCoreApplication::applicationDirPath() + "/");
        QVERIFY(!copiaVisible);
        QVERIFY(frmBackup.isNull());
        QCOMPARE(stationNames(programa.filePath("Dados.mdb")), QStringList{"Posto da Configuração"});
        // The folder goes on as if typed and confirmed.
        QCOMPARE(config.result(), int(QDialog::Accepted));
        // The stored path has no trailing slash, unlike the value given back in caminho.
        QCOMPARE(Settings::read("Dados", "Banco"), programa.path());
    }

    void restoreOnlyModeClosedWithoutRestoring()
    {
        QString caminho = dir.filePath("nada") + "/";
        // Fechar is pressed as soon as the modal loop runs, before any restore.
        QTimer::singleShot(0, this, [] { frmBackup->ToolButton1->trigger(); });
        // Returns false and leaves caminho exactly as given when the window closes without
        // restoring.
        QVERIFY(!TfrmBackup::restauraSomente(caminho));
        QCOMPARE(caminho, dir.filePath("nada") + "/");
        QVERIFY(frmBackup.isNull());
        QVERIFY(!QFile::exists(dir.filePath("nada/Dados.mdb")));
    }

    // A restore from the main window may bring back an older database: it
    // is opened the way start-up opens it, so the program works on it at once.
    void restoreFromTheMainWindowOpensLikeStartUp()
    {
        const QString folder = dir.filePath("antigo");
        QDir().mkpath(folder);
        {
            TestDatabase antigo(TestDatabase::Content::Empty);
            // Turns the empty database into one with the old V752 layout, which the restore must
            // bring back.
            test::criaBancoAntigo(antigo.db(), test::Epoca::V752);
            antigo.db().close();
            TBackupFile writer;
            QVERIFY(writer.Backup({antigo.path()}, folder + "/RZT.bkp"));
        }
        // The data module holds the main window's connection; the checks below go through it to
        // see how the restored file was opened.
        const auto modulo = banco->dataModule();
        TdmPrincipal& dm = *modulo;
        TfrmPrincipal main;
        pickers.answers << folder;
        messages.queueAnswer(Yes);
        // Runs inside the modal loop of the Backup1 action: restore, then close, so trigger
        // returns only once the window is closed.
        QTimer::singleShot(0, this, [] {
            frmBackup->btRestaura->trigger();
            frmBackup->ToolButton1->trigger();
        });
        main.action("Backup1")->trigger();

        QVERIFY(messages.texts().contains("Restauração efetuada com Sucesso!"));
        QVERIFY(dm.Banco().isOpen());
        TestDatabase blank;
        // Same table structure and Versao as a freshly made database, so the old file was brought
        // up to date when reopened.
        QCOMPARE(test::estruturaDasTabelas(dm.Banco()), test::estruturaDasTabelas(blank.db()));
        QCOMPARE(dm.Banco().scalar("SELECT Versao FROM Versao"),
                 blank.db().scalar("SELECT Versao FROM Versao"));
        QCOMPARE(dm.Banco().scalar("SELECT Count(*) FROM sqlite_master WHERE name = 'Dados_Data'").toInt(),
                 1);
        QVERIFY(dm.qrConfigImp().isActive());
        QVERIFY(!dm.terminateRequested());
        // QTRY because the window is deleted later rather than at once.
        QTRY_VERIFY(frmBackup.isNull());
        // Closes the connection before the module and the test database go away.
        dm.fechaBanco();
    }

    // Whatever a run throws, the window is free again afterwards.
    void anUnexpectedErrorEndsTheRun_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("copiar") << true;
        QTest::newRow("restaurar") << false;
    }
    void anUnexpectedErrorEndsTheRun()
    {
        QFETCH(bool, backup);
        const QString folder = dir.filePath("inesperado ") + QTest::currentDataTag();
        QVERIFY(!archiveOf("Posto Restaurado", folder).isEmpty());
        const QByteArray before = readAll(banco->path());
        TfrmBackup w;
        w.Caminho = banco->folder();
        w.show();
        // OnIdle is called during both backup and restore, so the exception leaves from the middle
        // of either run.
        w.Backup.OnIdle = [] { throw std::runtime_error("falha inesperada"); };
        pickers.answers << folder;
        // For the restore this answers the restore question; for the backup it answers the
        // overwrite question, since archiveOf already left RZT.bkp in the folder.
        messages.queueAnswer(Yes);
        (backup ? w.btCopia : w.btRestaura)->trigger();

        // The exception's text becomes the last message shown.
        QCOMPARE(messages.texts().last(), QStringLiteral("falha inesperada"));
        QVERIFY(!w.running());
        QVERIFY(w.ToolBar1->isEnabled());
        QCOMPARE(readAll(banco->path()), before);
        // close() succeeds, so nothing still holds the window as running.
        QVERIFY(w.close());
    }

    void mainWindowClosesTheDatabaseWhileTheWindowIsOpen()
    {
        const auto modulo = banco->dataModule();
        TdmPrincipal& dm = *modulo;
        TfrmPrincipal main;
        main.show();
        QVERIFY(main.action("Backup1")->isEnabled());

        bool shown = false, modal = false, openDuring = true;
        QString caminho;
        // Reads the window and the database state while the modal window is up, then closes it so
        // trigger returns.
        QTimer::singleShot(0, this, [&] {
            shown = frmBackup && frmBackup->isVisible();
            modal = frmBackup && frmBackup->isModal();
            caminho = frmBackup ? frmBackup->Caminho : QString();
            openDuring = dm.Banco().isOpen();
            if (frmBackup) frmBackup->ToolButton1->trigger();
        });
        main.action("Backup1")->trigger();

        QVERIFY(shown);
        QVERIFY(modal);
        QCOMPARE(caminho, banco->folder());
        // The database is closed while the window is open and is open again once it closes.
        QVERIFY(!openDuring);
        QVERIFY(dm.Banco().isOpen());
        QTRY_VERIFY(frmBackup.isNull());
        dm.fechaBanco();
    }
};

QTEST_MAIN(BackupWindowTest)
#include "backup_test.moc"
