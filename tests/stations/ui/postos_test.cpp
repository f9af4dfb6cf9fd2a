// The station register's wiring: the grid walked with Enter and stored,
// digits-only capacities, the layout for GO, the close refusal, the CNPJ and
// CPF questions, deletion and the opening from the main window.

#include "app/ui/Principal.h"
#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "stations/ui/GradeCombustiveis.h"
#include "stations/ui/Postos.h"
#include "support/AmbienteDeJanela.h"
#include "widgets/AbreForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;
using rzt::test::TestDatabase;

namespace {

// This is fuel 2's description for a GO station, longer than kAlcool, the one shown for other
// states; both are compared with row 4 of the grid.
const QString kAlcoolGO =
    QStringLiteral("Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum");
const QString kAlcool = QStringLiteral("Etanol Hidratado Combustível - Comum");

// The focus widget may be an editor that the grid opened, so keys sent to it reach what a user's
// keys would reach.
QWidget* foco()
{
    return QApplication::focusWidget();
}

// Keys go where the focus is, as they do for a user: an editor that a key
// opened in the grid gets the next ones.
void digita(const QString& texto)
{
    // Sends one key per character and looks up the focus each time, so a first key that opens a
    // grid editor sends the rest into that editor.
    for (QChar c : texto)
        QTest::keyClicks(foco(), QString(c));
}
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(foco(), k, m);
}

} // namespace

// Every slot gets a fresh environment with a fixed today. RZT starts empty, so each slot sees only
// the stations it adds.
class PostosTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::AmbienteDeJanela> amb;

    TestDatabase& banco() { return amb->banco(); }
    RecordingMessageSink& mensagens() { return amb->mensagens; }

    // Keys are sent to the focus widget, so the register must be the active window before a slot
    // types. A timeout only warns, and the key checks that follow then fail on their own.
    TfrmPostos* abre()
    {
        AbreForm(frmPostos, false);
        frmPostos->activateWindow();
        if (!QTest::qWaitForWindowActive(frmPostos)) qWarning("window not active");
        return frmPostos;
    }
    // Returns the rows of RZT as the test database formats them, with fields joined by | and NULL
    // for nulls, as the expected values below show.
    QStringList rzt(const QString& colunas)
    {
        return banco().rows(QStringLiteral("SELECT %1 FROM RZT").arg(colunas));
    }

private Q_SLOTS:
    void init() { amb = std::make_unique<test::AmbienteDeJanela>(QDate(2024, 5, 10)); }
    // The register is deleted before the environment, as the environment header asks, and qWait(0)
    // lets deferred deletions run in between.
    void cleanup()
    {
        delete frmPostos.data();
        QTest::qWait(0);
        amb.reset();
    }

    void newStationWalkedWithEnterThroughTheGridIsStored()
    {
        TfrmPostos* f = abre();
        // With no station, browsing leaves Alterar and the data panel disabled.
        QVERIFY(!f->botoes.btAlterar->isEnabled());
        QVERIFY(!f->plCadastro->isEnabled());
        QTest::mouseClick(f->botoes.btIncluir, Qt::LeftButton);
        QCOMPARE(foco(), f->txtNome);
        digita(QStringLiteral("Posto Novo"));
        f->rbPerfilB->click();

        GradeCombustiveis* g = f->grdCombustiveis;
        // Row 0 holds the headers and column 0 the descriptions, so focusing the grid starts on
        // the first capacity cell.
        g->setFocus();
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 1);
        // 16 rows of capacity and distributor: 32 Enters, the last one stores.
        for (int linha = 1; linha <= 16; ++linha) {
            // Each row's first Enter moves from capacity to distributor and its second Enter moves
            // to the next row. Row 16 skips its second, which leaves the 32nd Enter, sent after
            // the loop, to store the record.
            if (linha == 2) digita(QStringLiteral("12a3"));
            tecla(Qt::Key_Return);
            if (linha == 2) digita(QStringLiteral("Distribuidora Dois"));
            if (linha == 16) digita(QStringLiteral("Última"));
            if (linha < 16) tecla(Qt::Key_Return);
        }
        // Leaving the last distributor has not stored anything yet.
        QCOMPARE(f->tbPostos().state(), sql::DatasetState::Insert);
        // Enter on the last cell of row 16 stores the insert.
        tecla(Qt::Key_Return);

        QCOMPARE(f->tbPostos().state(), sql::DatasetState::Browse);
        // Row 1 was left empty, so Gas is NULL. The capacity editor dropped the letter, so 12a3
        // was stored as 123. Row 2 maps to GasAdi, and row 16's distributor maps to DistDieS10Adi.
        QCOMPARE(rzt("Nome, PerfilFiscal, Gas, GasAdi, DistGasAdi, DistDieS10Adi"),
                 QStringList{"Posto Novo|B|NULL|123|Distribuidora Dois|Última"});
        // After the store the grid goes back to the first capacity cell. celula takes column then
        // row, the reverse of setCurrentCell.
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 1);
        QCOMPARE(g->celula(1, 2), QStringLiteral("123"));
        QVERIFY(mensagens().requests().isEmpty());
        // Back in browse: Alterar is on, Grava is off and the panel is locked.
        QVERIFY(f->botoes.btAlterar->isEnabled());
        QVERIFY(!f->botoes.btGrava->isEnabled());
        QVERIFY(!f->plCadastro->isEnabled());
    }

    void capacityTakesDigitsOnlyAndDeleteEmptiesACell()
    {
        const qint64 posto = banco().addStation(QStringLiteral("Posto Um"));
        banco().db().execute(
            QStringLiteral("UPDATE RZT SET Gas = '100', DistGas = 'Dist' WHERE Codigo = %1").arg(posto));
        TfrmPostos* f = abre();
        GradeCombustiveis* g = f->grdCombustiveis;
        QTest::mouseClick(f->botoes.btAlterar, Qt::LeftButton);
        g->setFocus();
        // Row 1, column 1 is the capacity holding 100.
        g->setCurrentCell(1, 1);
        // Letters neither open the editor nor change the cell.
        digita(QStringLiteral("x"));
        QCOMPARE(foco(), g);
        QCOMPARE(g->celula(1, 1), QStringLiteral("100"));
        // Typing replaces the cell; letters inside the editor are dropped; the
        // column takes ten characters.
        digita(QStringLiteral("2b5-0,0000001234"));
        // Enter stores the cell and moves to row 1's distributor, where the next keys go.
        tecla(Qt::Key_Return);
        // The editor kept only the digits 2500000001234 and cut them to the first ten, 2500000001.
        QCOMPARE(g->celula(1, 1), QStringLiteral("2500000001"));
        // A paste longer than the column is refused as a whole, not cut.
        QApplication::clipboard()->setText(QString(41, QLatin1Char('y')));
        digita(QStringLiteral("A"));
        tecla(Qt::Key_V, Qt::ControlModifier);
        tecla(Qt::Key_Return);
        // The cell keeps the A typed before the refused paste.
        QCOMPARE(g->celula(2, 1), QStringLiteral("A"));
        g->setCurrentCell(1, 2);
        // Delete empties the distributor cell without opening an editor, and the empty cell is
        // stored as NULL.
        tecla(Qt::Key_Delete);
        QCOMPARE(g->celula(2, 1), QString());
        QTest::mouseClick(f->botoes.btGrava, Qt::LeftButton);
        QCOMPARE(rzt("Gas, DistGas"), QStringList{"2500000001|NULL"});
    }

    void overlongCellIsRefusedWithAMessage()
    {
        banco().addStation(QStringLiteral("Posto Um"));
        TfrmPostos* f = abre();
        QTest::mouseClick(f->botoes.btAlterar, Qt::LeftButton);
        // Text that reached the grid without the editor (not through the keyboard).
        f->grdCombustiveis->setCelula(2, 5, QString(41, QLatin1Char('d')));
        // The text bypassed the editor's length check, so only the save can catch the 41
        // characters; column 2 of row 5 is DistAlcAdi.
        QTest::mouseClick(f->botoes.btGrava, Qt::LeftButton);
        QCOMPARE(mensagens().texts(),
                 QStringList{"O distribuidor de Etanol Hidratado Combustível - Aditivado aceita no "
                             "máximo 40 caracteres (há 41)."});
        // The refused save leaves the dataset in Edit and writes nothing.
        QCOMPARE(f->tbPostos().state(), sql::DatasetState::Edit);
        QCOMPARE(rzt("DistAlcAdi"), QStringList{"NULL"});
    }

    // The register opens on the GO station, the first one added, and then moves to the SP one.
    void stationInGoGetsWiderDescriptionsAndRelaysOnSave()
    {
        banco().addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
        const qint64 paulista = banco().addStation(QStringLiteral("Posto Paulista"), QStringLiteral("SP"));
        banco().db().execute(
            QStringLiteral("UPDATE RZT SET Email = "
                           "'jose.da.silva.contabilidade@postopaulista.com.br' WHERE Codigo = %1")
                .arg(paulista));
        TfrmPostos* f = abre();
        GradeCombustiveis* g = f->grdCombustiveis;
        auto larguras = [g] { return QList<int>{g->columnWidth(0), g->columnWidth(1), g->columnWidth(2)}; };
        // The GO descriptions are drawn whole: the description column takes
        // from the distributor's what the font needs beyond 327 pixels.
        const auto cabem = [g] {
            // Measures with the same font the cells are drawn in, over fuel rows 1 to 16.
            const QFontMetrics fm(fonteCelulasGrade(g->font()));
            for (int r = 1; r < 17; ++r)
                if (fm.horizontalAdvance(g->celula(0, r)) > g->columnWidth(0)) return false;
            return true;
        };
        QVERIFY(larguras()[0] >= 327);
        QCOMPARE(larguras()[1], 55);
        // Description and distributor share a fixed 507 pixels. GO widens the description past 327
        // only by what it takes from the distributor, so the distributor keeps at most 180.
        QCOMPARE(larguras()[0] + larguras()[2], 327 + 180);
        QVERIFY(cabem());
        QCOMPARE(g->celula(0, 4), kAlcoolGO); // row 4 is fuel 2
        QCOMPARE(g->rowHeight(7), 15);
        QCOMPARE(g->celula(1, 0), QStringLiteral("Capacid."));

        QTest::mouseClick(f->botoes.btProximo, Qt::LeftButton);
        QCOMPARE(f->txtNome->text(), QStringLiteral("Posto Paulista"));
        // For SP the widths are fixed, and 220 plus 287 is the same 507.
        QCOMPARE(larguras(), (QList<int>{220, 55, 287}));
        QVERIFY(cabem());
        // A long e-mail shows its beginning.
        QCOMPARE(f->txtEmail->text(), QStringLiteral("jose.da.silva.contabilidade@postopaulista.com.br"));
        // A cursor at 0 keeps the start of the long e-mail in view.
        QCOMPARE(f->txtEmail->cursorPosition(), 0);
        QCOMPARE(g->celula(0, 4), kAlcool);

        QTest::mouseClick(f->botoes.btAlterar, Qt::LeftButton);
        // Switching the state to GO and saving lays the grid out again without moving to another
        // record.
        f->cbEstado->setCurrentIndex(f->cbEstado->findText(QStringLiteral("GO")));
        QTest::mouseClick(f->botoes.btGrava, Qt::LeftButton);
        QVERIFY(larguras()[0] >= 327);
        QVERIFY(cabem());
        QCOMPARE(g->celula(0, 4), kAlcoolGO);
        // Both stations are now GO.
        QCOMPARE(rzt("Estado"), (QStringList{"GO", "GO"}));
    }

    void buttonsFollowStateAndPosition()
    {
        banco().addStation(QStringLiteral("A"));
        banco().addStation(QStringLiteral("B"));
        TfrmPostos* f = abre();
        // Builds one digit per button, in the order listed, then P when the data panel is enabled.
        auto habilitados = [f] {
            QString s;
            for (QToolButton* b :
                 {f->botoes.btIncluir, f->botoes.btAlterar, f->botoes.btExcluir, f->botoes.btProcura,
                  f->botoes.btGrava, f->botoes.btCancela, f->botoes.btPrimeiro, f->botoes.btAnterior,
                  f->botoes.btProximo, f->botoes.btUltimo, f->botoes.btRetorna})
                s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s + (f->plCadastro->isEnabled() ? QLatin1Char('P') : QLatin1Char('-'));
        };
        // First record: Primeiro, Anterior, Grava and Cancela are off, and the rest are on.
        QCOMPARE(habilitados(), QStringLiteral("11110000111-"));
        QTest::mouseClick(f->botoes.btUltimo, Qt::LeftButton);
        // Last record: Proximo and Ultimo are off instead of Primeiro and Anterior.
        QCOMPARE(habilitados(), QStringLiteral("11110011001-"));
        QTest::mouseClick(f->botoes.btAlterar, Qt::LeftButton);
        // Editing leaves only Grava and Cancela on, turns off Retorna and unlocks the panel.
        QCOMPARE(habilitados(), QStringLiteral("00001100000P"));
        QTest::mouseClick(f->botoes.btCancela, Qt::LeftButton);
        QCOMPARE(habilitados(), QStringLiteral("11110011001-"));
        QCOMPARE(f->txtNome->text(), QStringLiteral("B"));
        // The focus stays with the window, so that its Alt keys keep working.
        QCOMPARE(foco(), f);
        tecla(Qt::Key_O, Qt::AltModifier); // a mnemonic clicks after a short animation
        // QTRY_COMPARE polls until the animated click has moved the record.
        QTRY_COMPARE(f->txtNome->text(), QStringLiteral("A"));
        tecla(Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(f->txtNome->text(), QStringLiteral("B"));
    }

    void closingWhileEditingIsRefused()
    {
        TfrmPostos* f = abre();
        QTest::mouseClick(f->botoes.btIncluir, Qt::LeftButton);
        // close() is refused while a new record is open, with one warning, and both the window and
        // the insert remain.
        QVERIFY(!f->close());
        QCOMPARE(mensagens().requests().size(), 1);
        const MessageRequest r = mensagens().requests().first();
        QCOMPARE(r.text, QStringLiteral("É necessário salvar o cadastro antes de fechar!!"));
        QCOMPARE(r.title, QStringLiteral("Atenção"));
        QCOMPARE(r.icon, MessageIcon::Warning);
        QVERIFY(!frmPostos.isNull());
        QCOMPARE(f->tbPostos().state(), sql::DatasetState::Insert);

        QTest::mouseClick(f->botoes.btCancela, Qt::LeftButton);
        QVERIFY(f->close());
        // The window goes away only after close returns, so the pointer is polled.
        QTRY_VERIFY(frmPostos.isNull());
    }

    void invalidCnpjIsAskedAndKept_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("focoDepois");
        // Yes moves on to the next field and No returns to the CNPJ; the value typed is kept and
        // saved either way.
        QTest::newRow("Sim keeps going") << int(Yes) << "txtIE";
        QTest::newRow("Não goes back to the CNPJ") << int(No) << "txtCNPJ";
    }
    void invalidCnpjIsAskedAndKept()
    {
        QFETCH(int, resposta);
        QFETCH(QString, focoDepois);
        TfrmPostos* f = abre();
        QTest::mouseClick(f->botoes.btIncluir, Qt::LeftButton);
        digita(QStringLiteral("Posto"));
        f->txtCNPJ->setFocus();
        // Home puts the cursor at the start of the field before the digits are typed.
        tecla(Qt::Key_Home);
        digita(QStringLiteral("11222333000182"));
        // The answer is queued before Enter, because the recording sink answers the question from
        // its queue when it is asked.
        mensagens().queueAnswer(MessageButton(resposta));
        tecla(Qt::Key_Return);
        QTRY_COMPARE(mensagens().requests().size(), 1);
        const MessageRequest r = mensagens().requests().first();
        QCOMPARE(r.text, QStringLiteral("CNPJ inválido! Deseja continuar?"));
        QCOMPARE(r.title, QStringLiteral("Inconsistências"));
        QCOMPARE(r.icon, MessageIcon::Warning);
        QCOMPARE(r.buttons, Yes | No);
        QCOMPARE(r.defaultButton, No);
        // Polled because the focus moves only after the question has been answered.
        QTRY_COMPARE(foco()->objectName(), focoDepois);

        QTest::mouseClick(f->botoes.btGrava, Qt::LeftButton);
        // The CNPJ is stored with its punctuation, and saving asks no second question.
        QCOMPARE(rzt("Nome, CGC"), QStringList{"Posto|11.222.333/0001-82"});
        QCOMPARE(mensagens().requests().size(), 1);
    }

    void cpfIsCheckedOnLeavingTheFieldsAfterIt()
    {
        TfrmPostos* f = abre();
        QTest::mouseClick(f->botoes.btIncluir, Qt::LeftButton);
        f->txtCNPJ->setFocus();
        tecla(Qt::Key_Home);
        // This CNPJ raises no question, so only the CPF is checked below.
        digita(QStringLiteral("11222333000181"));
        for (int i = 0; i < 5; ++i) // to IE, IM, Junta, Contribuinte, CPF
            tecla(Qt::Key_Return);
        QCOMPARE(foco(), f->txtCPF);
        tecla(Qt::Key_Home);
        digita(QStringLiteral("12345678900"));
        tecla(Qt::Key_Return); // leaving the CPF asks nothing yet
        QCOMPARE(foco(), f->txtEmail);
        QTest::qWait(0);
        QVERIFY(mensagens().requests().isEmpty());
        mensagens().queueAnswer(No);
        tecla(Qt::Key_Return); // leaving the e-mail does
        QTRY_COMPARE(mensagens().texts(), QStringList{"CPF inválido! Deseja continuar?"});
        // Answering No returns the focus to the CPF.
        QTRY_COMPARE(foco(), f->txtCPF);
        // Up goes back through the fields.
        tecla(Qt::Key_Up);
        QCOMPARE(foco(), f->txtContribuinte);
    }

    void deleteAsksAndKeepsTheMovementRows()
    {
        // The station has two movement rows, for fuels 1 and 3.
        const qint64 posto = banco().addStation(QStringLiteral("Posto Velho"));
        banco().addMovement(posto, 1, QDate(2024, 1, 2));
        banco().addMovement(posto, 3, QDate(2024, 1, 3));
        // The station list is opened first so the test can see it lose the deleted station.
        TdmPrincipal::abre(dmPrincipal()->qrPostos());
        QCOMPARE(dmPrincipal()->qrPostos().recordCount(), 1);
        TfrmPostos* f = abre();

        // Answering No keeps the station.
        mensagens().queueAnswer(No);
        QTest::mouseClick(f->botoes.btExcluir, Qt::LeftButton);
        QCOMPARE(rzt("Nome"), QStringList{"Posto Velho"});

        mensagens().queueAnswer(Yes);
        QTest::mouseClick(f->botoes.btExcluir, Qt::LeftButton);
        const MessageRequest r = mensagens().requests().last();
        QCOMPARE(r.text, QStringLiteral("Deseja realmente exluir o posto Posto Velho?"));
        QCOMPARE(r.title, QStringLiteral("Exclusão de Postos"));
        QCOMPARE(r.icon, MessageIcon::Question);
        QCOMPARE(rzt("Nome"), QStringList{});
        // Deletion does not cascade: both movement rows still name the deleted code.
        QCOMPARE(banco().rows("SELECT Posto, Combustivel FROM Dados ORDER BY Codigo"),
                 (QStringList{QStringLiteral("%1|1").arg(posto), QStringLiteral("%1|3").arg(posto)}));
        QCOMPARE(dmPrincipal()->qrPostos().recordCount(), 0);
        // With no station left, Excluir is off and Incluir is on.
        QVERIFY(!f->botoes.btExcluir->isEnabled());
        QVERIFY(f->botoes.btIncluir->isEnabled());
    }

    void savingRefreshesTheStationListWhenOpen()
    {
        TdmPrincipal::abre(dmPrincipal()->qrPostos());
        TfrmPostos* f = abre();
        QTest::mouseClick(f->botoes.btIncluir, Qt::LeftButton);
        digita(QStringLiteral("Posto Sete"));
        QTest::mouseClick(f->botoes.btGrava, Qt::LeftButton);
        dmPrincipal()->qrPostos().first();
        // The list shows the new code padded to three digits before the name.
        QCOMPARE(dmPrincipal()->qrPostos().value("Posto").toString(), QStringLiteral("001 - Posto Sete"));
    }

    void mainWindowOpensOneRegisterAtTheTopLeft()
    {
        auto* main = new TfrmPrincipal();
        main->show();
        QVERIFY(main->action("Postos1")->isEnabled());
        // Either action opens the same register in an MDI subwindow at the top left with a fixed
        // size. A second trigger reuses that window instead of opening another.
        main->action("btPostos")->trigger();
        QVERIFY(!frmPostos.isNull());
        QPointer<TfrmPostos> primeiro = frmPostos;
        auto* sub = qobject_cast<QMdiSubWindow*>(primeiro->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(primeiro->windowTitle(), QStringLiteral("Postos"));
        QCOMPARE(primeiro->minimumSize(), primeiro->maximumSize());
        main->action("Postos1")->trigger();
        QCOMPARE(frmPostos.data(), primeiro.data());
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
        // Closing the subwindow destroys the register, which the guarded pointer shows.
        sub->close();
        QTRY_VERIFY(frmPostos.isNull());
        delete main;
    }
};

// QTEST_MAIN runs each private slot between init and cleanup.
QTEST_MAIN(PostosTest)
#include "postos_test.moc"
