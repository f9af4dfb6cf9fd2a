// The station search window: what it lists for the criteria typed, the
// refused code, and the choice that moves the register.

#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "stations/ui/PesqPostos.h"
#include "stations/ui/Postos.h"
#include "support/AmbienteDeJanela.h"
#include "widgets/AbreForm.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;
using rzt::test::TestDatabase;

// Each slot starts from a fresh AmbienteDeJanela with four stations. The code checks below rely on
// Posto d'Ávila being code 3 and Posto Dávila code 4, which is the order in which init() adds
// them.
class PesqPostosTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::AmbienteDeJanela> amb;

    // Reads column c of every model row as text, in the model's own row order, so a comparison
    // checks both which stations are listed and how they are sorted.
    static QStringList coluna(TfrmPesqPostos* f, int c)
    {
        QStringList out;
        QAbstractItemModel* m = f->grdPesq->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    // Column 1 is Nome, as the header list in opensListingEveryStationByName confirms.
    static QStringList nomes(TfrmPesqPostos* f) { return coluna(f, 1); }

    // Presses Procurar; `acao` runs inside the search window. A window that
    // the action failed to close is closed after a while, so that a failure
    // shows instead of a hang.
    static void procura(TfrmPostos* postos, std::function<void()> acao)
    {
        // The action is queued before the click. The timer fires from the event loop that runs
        // while the search window is open, and procura returns only after that window has closed,
        // which the isNull checks in the choice test rely on.
        QTimer::singleShot(0, postos, [acao] {
            TfrmPesqPostos* janela = frmPesqPostos;
            // On failure QVERIFY only returns from this lambda, so both the action and the
            // fallback reject are skipped.
            QVERIFY(janela);
            // The timer is tied to janela, so the reject is dropped if the window is destroyed
            // first.
            QTimer::singleShot(5000, janela, [janela] { janela->reject(); });
            acao();
        });
        QTest::mouseClick(postos->botoes.btProcura, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        amb = std::make_unique<test::AmbienteDeJanela>();
        TestDatabase& td = amb->banco();
        td.addStation(QStringLiteral("Posto Boa Vista"), QStringLiteral("GO"));
        td.addStation(QStringLiteral("Auto Posto Central"), QStringLiteral("SP"));
        td.addStation(QStringLiteral("Posto d'Ávila"), QStringLiteral("MG"));
        td.addStation(QStringLiteral("Posto Dávila"), QStringLiteral("GO"));
    }
    // A guarded pointer is null when its window is already gone, and deleting null does nothing.
    // qWait(0) lets deferred deletions run before the environment, and with it the database, is
    // destroyed last.
    void cleanup()
    {
        delete frmPesqPostos.data();
        delete frmPostos.data();
        QTest::qWait(0);
        amb.reset();
    }

    void opensListingEveryStationByName()
    {
        TfrmPesqPostos f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Pesquisa de Postos"));
        // Stations are listed by name, not by code, so Auto Posto Central comes first.
        QCOMPARE(nomes(&f),
                 (QStringList{"Auto Posto Central", "Posto Boa Vista", "Posto d'Ávila", "Posto Dávila"}));
        QStringList titulos;
        for (int c = 0; c < f.grdPesq->model()->columnCount(); ++c)
            titulos << f.grdPesq->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Código", "Nome", "Endereço", "Bairro", "Cep", "Telefone", "CNPJ",
                                       "Cidade", "Insc. Est.", "Insc. Mun.", "Junta", "UF", "Responsável",
                                       "CRC", "Contabilista", "CPF"}));
        // Column 11 is UF, and the states follow the same name order.
        QCOMPARE(coluna(&f, 11), (QStringList{"SP", "GO", "MG", "GO"}));
        QCOMPARE(f.lblDica->text(),
                 QStringLiteral("Dica: Clique duas vezes com o mouse sobre o  Posto desejado ou "
                                "tecle ENTER para ir para o registro desejado."));
        QCOMPARE(f.criterios.size(), 16);
        QCOMPARE(f.cbEstado->count(), 28); // blank, then the 27 states
    }

    void searchesByPrefixStateAndQuote()
    {
        TfrmPesqPostos f;
        f.show();
        // Both criteria are set on every call, so nothing from the previous search carries over.
        auto pesquisa = [&](const QString& nome, const QString& estado) {
            f.criterio("Nome")->setText(nome);
            f.cbEstado->setCurrentText(estado);
            QTest::mouseClick(f.btPesquisar, Qt::LeftButton);
            return nomes(&f);
        };
        // Matching is by prefix: Auto Posto Central contains Posto but is not listed.
        QCOMPARE(pesquisa("Posto", ""), (QStringList{"Posto Boa Vista", "Posto d'Ávila", "Posto Dávila"}));
        QCOMPARE(pesquisa("Central", ""), QStringList{});
        QCOMPARE(pesquisa("", "GO"), (QStringList{"Posto Boa Vista", "Posto Dávila"}));
        // Posto d also matches Posto Dávila, so case does not matter; the GO filter then drops
        // Posto d'Ávila, which is MG.
        QCOMPARE(pesquisa("Posto d", "GO"), QStringList{"Posto Dávila"});
        // The apostrophe in the criterion is matched literally and leaves Posto Dávila out.
        QCOMPARE(pesquisa("Posto d'", ""), QStringList{"Posto d'Ávila"});
        QCOMPARE(pesquisa("'", ""), QStringList{});
        // None of the searches above, not even the lone quote, produced a message.
        QVERIFY(amb->mensagens.requests().isEmpty());
    }

    void codeThatIsNotANumberIsRefusedWithoutQuery()
    {
        TfrmPesqPostos f;
        f.show();
        // Text that is not a number must raise one message and leave the query closed with an
        // empty grid.
        f.criterio("Codigo")->setText("1 OR 1=1");
        QTest::mouseClick(f.btPesquisar, Qt::LeftButton);
        QCOMPARE(amb->mensagens.requests().size(), 1);
        QVERIFY(amb->mensagens.requests().first().text.startsWith("Código inválido"));
        QVERIFY(!f.qrPesq().isActive());
        QCOMPARE(f.grdPesq->model()->rowCount(), 0);

        f.criterio("Codigo")->setText("3");
        QTest::keyClick(f.criterio("Codigo"), Qt::Key_Return); // Enter in a criterion searches
        QCOMPARE(nomes(&f), QStringList{"Posto d'Ávila"});
    }

    void choiceMovesTheRegisterAndFecharDoesNot()
    {
        // Opens the register itself, which starts on Posto Boa Vista, the first station added.
        AbreForm(frmPostos, false);
        TfrmPostos* postos = frmPostos;
        QCOMPARE(postos->txtNome->text(), QStringLiteral("Posto Boa Vista"));

        // Fechar after a search: no choice, the register stays.
        procura(postos, [] {
            frmPesqPostos->criterio("Nome")->setText("Auto");
            QTest::mouseClick(frmPesqPostos->btPesquisar, Qt::LeftButton);
            QTest::mouseClick(frmPesqPostos->btFechar, Qt::LeftButton);
        });
        QVERIFY(frmPesqPostos.isNull());
        QCOMPARE(postos->txtNome->text(), QStringLiteral("Posto Boa Vista"));

        // Enter on the second station found chooses it.
        procura(postos, [] {
            // GO lists Posto Boa Vista and then Posto Dávila by name, so row 1 is Posto Dávila,
            // code 4.
            frmPesqPostos->cbEstado->setCurrentText("GO");
            QTest::mouseClick(frmPesqPostos->btPesquisar, Qt::LeftButton);
            QTableView* grade = frmPesqPostos->grdPesq;
            grade->setCurrentIndex(grade->model()->index(1, 1));
            QTest::keyClick(grade, Qt::Key_Return);
        });
        QVERIFY(frmPesqPostos.isNull());
        QCOMPARE(postos->txtNome->text(), QStringLiteral("Posto Dávila"));
        QCOMPARE(postos->tbPostos().value("Codigo").toLongLong(), 4);

        // A double click chooses as well.
        procura(postos, [] {
            // No search is made here, so the window lists every station by name and row 0 is Auto
            // Posto Central.
            QTableView* grade = frmPesqPostos->grdPesq;
            const QModelIndex auto_ = grade->model()->index(0, 1);
            const QPoint ponto = grade->visualRect(auto_).center();
            // The press of the first click, then the double click.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        });
        QCOMPARE(postos->txtNome->text(), QStringLiteral("Auto Posto Central"));
    }
};

// QTEST_MAIN creates the application and runs each private slot between init and cleanup. The moc
// include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(PesqPostosTest)
#include "pesqpostos_test.moc"
