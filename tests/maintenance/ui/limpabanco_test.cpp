/*
 * Tests the station-clearing window (TfrmLimpaBancos) and the main window's repair-and-compact
 * action against a database with two stations of three movements each. Answers are queued in the
 * recording message sink before a button is triggered, and the questions asked are then compared
 * in order. movements() counts Dados rows per station through the data module's open connection,
 * as "station|count" strings such as "2|3". init creates the data module only after the test
 * database is closed, and cleanup resets it before the database.
 */
#include "app/ui/Principal.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "maintenance/Arquivos.h"
#include "maintenance/archive/FaultPoints.h"
#include "maintenance/ui/LimpaBanco.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace rzt;
using namespace rzt::ui;
using namespace rzt::test;

namespace {

// %1 is the list caption, "number - name".
const QString kPergunta = QStringLiteral("Deseja realmente excluir TODOS os dados do posto \"%1\"?");
const QString kConcluido = QStringLiteral("Registros do posto \"%1\" excluídos com êxito!");

} // namespace

class LimpaBancoTest : public QObject
{
    Q_OBJECT
    RecordingMessageSink messages;
    std::unique_ptr<ScopedMessageSink> sinkGuard;
    std::unique_ptr<TestDatabase> banco;
    std::unique_ptr<TdmPrincipal> dm;

    // Each caption, with " [x]" appended when ticked, so the list and its ticks compare as one
    // string list.
    QStringList items(const TfrmLimpaBancos& w)
    {
        QStringList out;
        for (int i = 0; i < w.lvPostos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w.lvPostos->topLevelItem(i);
            out << item->text(0) + (item->checkState(0) == Qt::Checked ? " [x]" : "");
        }
        return out;
    }
    // Requires exactly one item with that caption before ticking it.
    void tick(TfrmLimpaBancos& w, const QString& text)
    {
        const auto found = w.lvPostos->findItems(text, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found[0]->setCheckState(0, Qt::Checked);
    }
    QStringList movements()
    {
        return TestDatabase::rows(dm->Banco(),
                                  "SELECT Posto, Count(*) FROM Dados GROUP BY Posto ORDER BY Posto");
    }
    // Walks the dataset from first to eof, so its cursor is left at the end.
    QStringList stations(sql::Dataset& qrPostos)
    {
        QStringList out;
        for (qrPostos.first(); !qrPostos.eof(); qrPostos.next())
            out << qrPostos.value("Posto").toString();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        messages.clear();
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
        banco = std::make_unique<TestDatabase>();
        // The captions "1 - Posto Um" and "2 - Posto Dois" below show um as 1 and dois as 2.
        const qint64 um = banco->addStation("Posto Um");
        const qint64 dois = banco->addStation("Posto Dois");
        for (int day = 0; day < 3; ++day) {
            banco->addMovement(um, 1, QDate(2024, 5, 1).addDays(day), {{"Observacoes", QString(200, u'o')}});
            banco->addMovement(dois, 1, QDate(2024, 5, 1).addDays(day));
        }
        banco->db().close();
        // Opened after closing the test connection, so the module has the file to itself.
        dm = banco->dataModule();
    }
    void cleanup()
    {
        dm.reset();
        banco.reset();
        sinkGuard.reset();
    }

    void looksAsDesigned()
    {
        TfrmLimpaBancos w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Limpa Banco"));
        QCOMPARE(w.btReprocessa->text(), QStringLiteral("  &Excluir  "));
        QCOMPARE(w.btFecha->text(), QStringLiteral("&Sair"));
        QCOMPARE(w.lvPostos->headerItem()->text(0), QStringLiteral("Posto"));
        // Stations are listed from the highest number down, none ticked.
        QCOMPARE(items(w), (QStringList{"2 - Posto Dois", "1 - Posto Um"}));
        QVERIFY(!w.ckLancamentos->isChecked());
        QVERIFY(!w.ckPostos->isChecked());

        // Deleting the stations always takes their movement rows along.
        w.ckPostos->click();
        QVERIFY(w.ckLancamentos->isChecked());
        QVERIFY(!w.ckLancamentos->isEnabled());
        w.ckPostos->click();
        QVERIFY(!w.ckLancamentos->isChecked());
        QVERIFY(w.ckLancamentos->isEnabled());
    }

    void deletesForEachTickedStation_data()
    {
        QTest::addColumn<bool>("postos");
        QTest::addColumn<QStringList>("movements");
        QTest::addColumn<QStringList>("listed");
        // "Não" for "Posto Dois", the first in the list; "Sim" for "Posto Um".
        QTest::newRow("lançamentos") << false << QStringList{"2|3"}
                                     << QStringList{"2 - Posto Dois", "1 - Posto Um"};
        QTest::newRow("postos") << true << QStringList{"2|3"} << QStringList{"2 - Posto Dois"};
    }
    void deletesForEachTickedStation()
    {
        QFETCH(bool, postos);
        QFETCH(QStringList, movements);
        QFETCH(QStringList, listed);
        // Taken before the window opens; the last check shows deleting stations refreshes this
        // shared dataset too.
        sql::Dataset& qrPostos = dm->qrPostos();
        TfrmLimpaBancos w;
        tick(w, "1 - Posto Um");
        tick(w, "2 - Posto Dois");
        (postos ? w.ckPostos : w.ckLancamentos)->click();
        // No for "Posto Dois", Yes for "Posto Um", Ok for the completion message.
        for (MessageButton b : {No, Yes, Ok})
            messages.queueAnswer(b);
        w.btReprocessa->trigger();

        QCOMPARE(messages.texts(),
                 (QStringList{kPergunta.arg("2 - Posto Dois"), kPergunta.arg("1 - Posto Um"),
                              kConcluido.arg("1 - Posto Um")}));
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Confirma?"));
        QCOMPARE(messages.requests()[0].buttons, Yes | No);
        QCOMPARE(messages.requests()[2].title, QStringLiteral("Concluído!"));
        // Only station 2's three rows remain; in the "postos" row station 1 also leaves the list.
        QCOMPARE(this->movements(), movements);
        QCOMPARE(items(w), listed);
        // The other windows' station lists follow.
        QCOMPARE(stations(qrPostos).size(), listed.size());
    }

    void refusesWithoutAnOption()
    {
        TfrmLimpaBancos w;
        tick(w, "1 - Posto Um");
        w.btReprocessa->trigger();
        // A ticked station with neither option checked gives one warning, deletes nothing and
        // keeps the tick.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Atenção"));
        QCOMPARE(movements(), (QStringList{"1|3", "2|3"}));
        QCOMPARE(items(w), (QStringList{"2 - Posto Dois", "1 - Posto Um [x]"}));

        // With nothing ticked nothing is asked; the list is rebuilt.
        messages.clear();
        w.lvPostos->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        w.ckLancamentos->click();
        // A station added behind the window's back must appear when the list is rebuilt, numbered
        // 3.
        dm->Banco().execute("INSERT INTO RZT (Nome) VALUES ('Auto Posto')");
        w.btReprocessa->trigger();
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(items(w), (QStringList{"3 - Auto Posto", "2 - Posto Dois", "1 - Posto Um"}));
    }

    void mainWindowMenu()
    {
        TfrmPrincipal main;
        QVERIFY(main.action("LimpaBancodeDados1")->isEnabled());
        QVERIFY(main.action("ReparareCompactar1")->isEnabled());
        bool modal = false;
        // Runs inside the modal loop, closes the window so trigger returns.
        QTimer::singleShot(0, this, [&] {
            modal = frmLimpaBancos && frmLimpaBancos->isModal();
            if (frmLimpaBancos) frmLimpaBancos->btFecha->trigger();
        });
        main.action("LimpaBancodeDados1")->trigger();
        QVERIFY(modal);
        QTRY_VERIFY(frmLimpaBancos.isNull());
    }

    void repairAndCompact()
    {
        // Space to give back.
        dm->Banco().executeNative(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 500) "
            "INSERT INTO Dados (Posto, Combustivel, Data, Observacoes) SELECT 1, 2, '2024-06-01', "
            "hex(randomblob(100)) "
            "FROM c");
        // Deleting every station 1 row, the 500 just added and the 3 from init, leaves free pages
        // that compaction can give back.
        dm->Banco().execute("DELETE FROM Dados WHERE Posto = 1");
        const qint64 size = QFileInfo(banco->path()).size();
        TfrmPrincipal main;
        main.show();
        // Each child deletes itself on close; the repair closes all children, so the list must end
        // empty.
        const auto child = [&] {
            auto* sub = main.mdiArea()->addSubWindow(new QWidget);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
        };
        child();

        // "Não" leaves the windows and the database as they were.
        messages.queueAnswer(No);
        main.action("ReparareCompactar1")->trigger();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Atenção"));
        // No keeps the child window, the open connection and the file size.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(dm->Banco().isOpen());
        QCOMPARE(QFileInfo(banco->path()).size(), size);

        messages.clear();
        messages.queueAnswer(Yes);
        main.action("ReparareCompactar1")->trigger();
        QCOMPARE(messages.texts().last(), QStringLiteral("Dados reparados com sucesso!"));
        QCOMPARE(messages.requests().last().title, QStringLiteral("Reparo"));
        QCOMPARE(messages.requests().last().icon, MessageIcon::Information);
        // QTRY because the child is deleted later rather than at once.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(QFileInfo(banco->path()).size() < size);
        // Only Dados.mdb remains, so no temporary copy is left beside it.
        QCOMPARE(QDir(banco->folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dados.mdb"});
        QVERIFY(dm->Banco().isOpen());
        QCOMPARE(movements(), QStringList{"2|3"});

        // A failure keeps the database, which opens again.
        messages.clear();
        const QByteArray before = readAll(banco->path());
        {
            // The hook answers true for the point "banco:substituicao" only, making that step fail
            // while the hook is in scope.
            faults::ScopedHook refused([](std::string_view p) { return p == "banco:substituicao"; });
            main.action("ReparareCompactar1")->trigger();
        }
        QCOMPARE(messages.texts(), QStringList{"Falha na reparação dos Dados!"});
        QCOMPARE(messages.requests()[0].icon, MessageIcon::Error);
        QCOMPARE(readAll(banco->path()), before);
        QVERIFY(dm->Banco().isOpen());
        // The three rows of station 2 are still there after the failed repair.
        QCOMPARE(dm->Banco().scalar("SELECT Count(*) FROM Dados").toInt(), 3);
        dm->fechaBanco();
    }
};

QTEST_MAIN(LimpaBancoTest)
#include "limpabanco_test.moc"
