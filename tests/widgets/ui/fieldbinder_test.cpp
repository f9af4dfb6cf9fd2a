/*
 * Qt Test cases for FieldBinder, which ties widgets to fields of an open sql::Dataset and emits
 * committed when a control's value is written back. The first case walks focus through a combo box
 * popup and another window and counts committed signals, checking that only a move between
 * controls in the bound window commits. The second binds numbers with display formats that round
 * or group and checks that committing controls nobody typed in leaves the stored values unchanged,
 * while typing in the edit format stores the typed value. Both need a shown, active window, since
 * focus changes drive the commits.
 */
#include "widgets/FieldBinder.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace rzt;
using namespace rzt::ui;

// Leaving a control is what windows hang their checks on; only the user
// moving to another control counts, not a drop-down or another window
// taking the keyboard for a while.
class FieldBinderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropDownAndOtherWindowAreNotLeaving()
    {
        // One station with one movement gives Dados a row to edit.
        test::TestDatabase banco;
        banco.addMovement(banco.addStation(QStringLiteral("Posto")), 1, QDate(2023, 1, 2));
        sql::Dataset dados(banco.db());
        dados.setSql(QStringLiteral("SELECT * FROM Dados"));
        dados.open();
        // Lookup source for the combo box: Tipo_ID is stored, Descricao shown.
        sql::Dataset tipos(banco.db());
        tipos.setSql(QStringLiteral("SELECT * FROM Tipos ORDER BY Tipo_ID"));
        tipos.open();

        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* tipo = new QComboBox;
        auto* abertura = new QLineEdit;
        layout->addWidget(tipo);
        layout->addWidget(abertura);
        FieldBinder binder(dados);
        binder.lookup(tipo, QStringLiteral("Vendas_Pr1"), tipos, QStringLiteral("Tipo_ID"),
                      QStringLiteral("Descricao"));
        binder.number(abertura, QStringLiteral("Abertura1"));
        // The second argument of committed is the field name, read below.
        QSignalSpy saidas(&binder, &FieldBinder::committed);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Commits write to the dataset only while it is in edit mode.
        dados.edit();

        tipo->setFocus();
        // The popup takes the keyboard; closing it must hand focus back to the combo box without a
        // commit.
        tipo->showPopup();
        QTRY_VERIFY(tipo->view()->isVisible());
        tipo->hidePopup();
        QTRY_VERIFY(tipo->hasFocus());
        QCOMPARE(saidas.count(), 0);

        abertura->setFocus();
        // Moving to the next control commits the combo box at once, synchronously.
        QCOMPARE(saidas.count(), 1);
        QCOMPARE(saidas.at(0).at(1).toString(), QStringLiteral("Vendas_Pr1"));

        abertura->setText(QStringLiteral("120"));
        // A second top-level window takes activation without moving focus inside janela.
        QWidget outra;
        outra.show();
        outra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        QCOMPARE(saidas.count(), 1);
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Reactivating janela returns focus to abertura; only then does leaving it commit 120.
        QTRY_VERIFY(abertura->hasFocus());
        tipo->setFocus();
        QCOMPARE(saidas.count(), 2);
        QCOMPARE(dados.value(QStringLiteral("Abertura1")).toDouble(), 120.0);
    }

    // Display formats round and group; committing a control nobody typed in
    // must leave the stored value as it was.
    void untouchedNumberWritesNothing()
    {
        test::TestDatabase banco;
        // Vol_Rec1 and Vol_Rec2 hold 10.6, which the integer format shows as 11; TQ1 holds 1234,
        // shown grouped.
        banco.addMovement(banco.addStation(QStringLiteral("Posto")), 1, QDate(2023, 1, 2),
                          {{"Vol_Rec1", 10.6}, {"TQ1", 1234}, {"Vol_Rec2", 10.6}});
        sql::Dataset dados(banco.db());
        dados.setSql(QStringLiteral("SELECT * FROM Dados"));
        dados.open();
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* livre = new QLineEdit; // takes the keyboard when the window opens
        auto* volume = new QLineEdit;
        auto* tanque = new QLineEdit;
        auto* outro = new QLineEdit;
        for (QLineEdit* e : {livre, volume, tanque, outro})
            layout->addWidget(e);
        FieldBinder binder(dados);
        // Rounds for display, 10.6 to "11", so parsing the shown text back would store 11.
        const auto inteiro = [](double v) { return QString::number(qRound64(v)); };
        // Brazilian Portuguese groups thousands with a dot and no decimals: 1234 shows as "1.234".
        const auto milhar = [](double v) {
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 0);
        };
        binder.number(volume, QStringLiteral("Vol_Rec1"), NumberFormat{true, inteiro, {}});
        binder.number(tanque, QStringLiteral("TQ1"), NumberFormat{true, milhar, {}});
        binder.number(outro, QStringLiteral("Vol_Rec2"), NumberFormat{true, inteiro, {}});
        // Fills the controls from the current row before the window opens.
        binder.load();
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(volume->text(), QStringLiteral("11"));
        QCOMPARE(tanque->text(), QStringLiteral("1.234"));

        dados.edit();
        // With nothing typed, the stored 10.6 and 1234 must survive, not 11 or a value parsed from
        // "1.234".
        binder.commitAll();
        QCOMPARE(dados.value(QStringLiteral("Vol_Rec1")).toDouble(), 10.6);
        QCOMPARE(dados.value(QStringLiteral("TQ1")).toDouble(), 1234.0);

        // Typed over the edit format, even the displayed text is a change.
        outro->setFocus();
        // Entering the control swaps the display text for the edit format, with the decimal comma.
        QCOMPARE(outro->text(), QStringLiteral("10,6"));
        outro->setText(QStringLiteral("11"));
        volume->setFocus();
        // Leaving the control after typing stores the typed 11.
        QCOMPARE(dados.value(QStringLiteral("Vol_Rec2")).toDouble(), 11.0);
    }
};

QTEST_MAIN(FieldBinderTest)
#include "fieldbinder_test.moc"
