// The import window and its buttons in the database-location and backup
// windows: the wiring (pickers, messages, the folder handed back); the
// import itself is tested in tests/importing.

#include "importing/FonteNaMemoria.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "data/ui/ConfigBD.h"
#include "importing/ui/ImportaMdb.h"
#include "maintenance/ui/Backup.h"
#include "support/BancoAntigo.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

// Qt Test cases for the import window, run against one temporary folder and settings file shared
// by every case.
class ImportaMdbTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Records each message the windows show and supplies the queued answers to questions.
    RecordingMessageSink messages;
    // Answers the file and folder pickers in queue order; an empty answer stands for a cancel.
    QueuedFileDialogs pickers;
    // The file the window is given; its content comes from `fonte`.
    QString arquivo;
    // The tables the import hook serves whenever the window is given `arquivo`.
    test::FonteNaMemoria fonte;

    // The target folder; init removes it before each case.
    QString pasta() const { return dir.filePath("importado"); }

    // Fills the open import window and presses Importar.
    void importaNaJanelaAberta()
    {
        // On failure QVERIFY returns from this function. frmImportaMdb is the window opened by
        // another window's button.
        QVERIFY(frmImportaMdb);
        frmImportaMdb->txtArquivo->setText(arquivo);
        frmImportaMdb->txtPasta->setText(pasta());
        frmImportaMdb->btImporta->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Points the settings at a file in the temporary folder, so the cases read and write only
        // there.
        Settings::setFilePath(dir.filePath("RZT.conf"));
        arquivo = dir.filePath("Dados.mdb");
        // Creates `arquivo` empty. Only its path matters, because the hook swaps in `fonte` for
        // that path.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        test::TestDatabase antigo{test::TestDatabase::Content::Empty};
        test::criaBancoAntigo(antigo.db(), test::Epoca::V752);
        fonte = test::FonteNaMemoria::de(antigo.db());
        // Any other path still goes through importaArquivo, so outro.mdb meets the real file
        // check.
        TfrmImportaMdb::importa = [this](const QString& a, const QString& p,
                                         const importing::OpcoesImportacao& o,
                                         const importing::AoProgredir& progresso) {
            if (a != arquivo) return importing::importaArquivo(a, p, o, progresso);
            return importing::importa(fonte, p, o, progresso);
        };
    }

    void init()
    {
        // Resets Banco to a known folder, so a case can see it change to pasta().
        Settings::write("Dados", "Banco", "/pasta/antiga");
        messages.clear();
        pickers = QueuedFileDialogs();
        QDir(pasta()).removeRecursively();
    }

    void picksTheFileAndTheFolder()
    {
        ScopedFileDialogs pickersGuard(&pickers);
        TfrmImportaMdb w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Importar dados do RZT para Windows"));
        // Consumed in order: the file, a cancelled folder pick, then the folder.
        pickers.answers = {arquivo, QString(), pasta()};
        w.btArquivo->click();
        w.btPasta->click(); // cancelled: nothing changes
        QCOMPARE(w.txtArquivo->text(), arquivo);
        QVERIFY(w.txtPasta->text().isEmpty());
        w.btPasta->click();
        QCOMPARE(w.txtPasta->text(), pasta());
    }

    void anImportReportsItsTablesAndHandsTheFolderBack()
    {
        ScopedMessageSink guard(&messages);
        TfrmImportaMdb w;
        w.show();
        w.txtArquivo->setText(arquivo);
        // A trailing slash is given, yet pastaEscolhida is compared without one.
        w.txtPasta->setText(pasta() + "/");
        // The Yes answers the closing question about using the imported database, and it makes the
        // window accept.
        messages.queueAnswer(Yes);
        w.btImporta->click();

        QCOMPARE(messages.requests().size(), 1);
        QVERIFY(messages.requests()[0].text.startsWith("Importação concluída: 6 tabela(s)"));
        QVERIFY(messages.requests()[0].text.endsWith("Deseja usar o banco de dados importado no RZT?"));
        QCOMPARE(w.grdTabelas->rowCount(), 6);
        QCOMPARE(w.grdTabelas->item(0, 0)->text(), QStringLiteral("RZT"));
        QCOMPARE(w.grdTabelas->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(w.pbProgresso->value(), 100);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.pastaEscolhida, pasta());
        QVERIFY(QFile::exists(QDir(pasta()).filePath("Dados.mdb")));
    }

    void aRefusedFileIsToldAndTheWindowStays()
    {
        ScopedMessageSink guard(&messages);
        QFile outro(dir.filePath("outro.mdb"));
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.write("não é um banco de dados");
        outro.close();
        TfrmImportaMdb w;
        w.show();
        // Three presses: with no file, with no folder, then with a file that is not a database.
        // Each press yields one message, and nothing is created.
        w.btImporta->click();
        w.txtArquivo->setText(outro.fileName());
        w.btImporta->click();
        w.txtPasta->setText(pasta());
        w.btImporta->click();

        QCOMPARE(messages.requests().size(), 3);
        QCOMPARE(messages.requests()[0].text,
                 QStringLiteral("Informe o arquivo do RZT para Windows a importar."));
        QCOMPARE(messages.requests()[1].text, QStringLiteral("Informe a pasta do novo banco de dados."));
        QVERIFY(
            messages.requests()[2].text.contains("não é um banco de dados do Access nem um backup do RZT"));
        QCOMPARE(messages.requests()[2].icon, MessageIcon::Error);
        QVERIFY(w.isVisible());
        QVERIFY(w.btImporta->isEnabled());
        QVERIFY(!QFileInfo::exists(pasta()));
    }

    void theDatabaseLocationWindowConfirmsTheImportedFolder()
    {
        ScopedMessageSink guard(&messages);
        TformConfigBD w;
        w.show();
        QCOMPARE(w.btImportaWindows->text(), QStringLiteral("&Importar dados do RZT para Windows"));
        messages.queueAnswer(Yes);
        // Queued with a zero timer, so it runs once the button's import window is open and
        // processing events.
        QTimer::singleShot(0, this, [this] { importaNaJanelaAberta(); });
        w.btImportaWindows->click();

        // The window shows the imported folder, closes accepted, and writes the folder to the
        // Banco setting.
        QCOMPARE(w.txtCaminho->text(), pasta());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Settings::read("Dados", "Banco"), pasta());
    }

    void theBackupWindowPointsTheSettingsAtTheImportedFolder()
    {
        ScopedMessageSink guard(&messages);
        TfrmBackup w;
        w.show();
        auto* bt = w.findChild<QPushButton*>("btImportaWindows");
        QVERIFY(bt);
        messages.queueAnswer(Yes);
        QTimer::singleShot(0, this, [this] { importaNaJanelaAberta(); });
        bt->click();

        QCOMPARE(Settings::read("Dados", "Banco"), pasta());
        // Two messages: the import's question, then one saying the change takes effect the next
        // time the program is opened. The backup window stays open.
        QCOMPARE(messages.requests().size(), 2);
        QVERIFY(messages.requests()[1].text.contains("na próxima vez que for aberto"));
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(ImportaMdbTest)
#include "importa_mdb_test.moc"
