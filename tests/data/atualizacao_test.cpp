// The schema upgrade, run over databases as earlier versions left them.

#include "core/Messages.h"
#include "core/Settings.h"
#include "data/Atualizacao.h"
#include "data/BancoEmBranco.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "sql/Ddl.h"
#include "support/BancoAntigo.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rzt;
using test::Epoca;
using test::TestDatabase;

namespace {

// Builds a blank database once in a temporary folder and keeps its table structure as the target
// for every upgrade. The folder is removed when the lambda returns; only the structure list is
// kept.
QStringList estruturaEmBranco()
{
    static const QStringList estrutura = [] {
        QTemporaryDir pasta;
        criaBancoEmBranco(pasta.path());
        sql::Database db;
        db.open(QDir(pasta.path()).filePath("Dados.mdb"), Settings::databasePassword());
        return test::estruturaDasTabelas(db);
    }();
    return estrutura;
}

// Formats each catalogue entry as the pipe-joined row the Produtos query returns, so the two lists
// compare directly.
QStringList produtosDoCatalogo()
{
    QStringList out;
    for (const Combustivel& c : Combustiveis())
        out << QString("%1|%2|%3|%4|%5|%6")
                   .arg(c.codigo)
                   .arg(c.descricao, c.descrAntiga, c.descrGO, c.ncm, c.combustivelId);
    return out;
}

// Label for SCOPED_TRACE, so that a failure names the old layout being upgraded.
const char* nome(Epoca e)
{
    switch (e) {
    case Epoca::Original:
        return "Original";
    case Epoca::Biodiesel:
        return "Biodiesel";
    case Epoca::V680:
        return "6.8.0.0";
    case Epoca::V752:
        return "7.5.2.0";
    }
    return "?";
}

// Fixture for the upgrade ladder. It records the messages meant for the user, starts from an empty
// test database and logs every statement the ladder runs.
class Escada : public ::testing::Test
{
protected:
    RecordingMessageSink messages;
    // The guard takes the address of messages, so the members keep this order: messages is built
    // before the guard and destroyed after it.
    ScopedMessageSink sinkGuard{&messages};
    TestDatabase t{TestDatabase::Content::Empty};
    // This reference into t is valid because t is declared above and so is built first.
    sql::Database& db = t.db();
    QStringList executadas;
    // Runs for each statement after it is recorded; tests snapshot or fail here.
    std::function<void(const QString&)> aoExecutar;

    // The hook logs each statement before it runs and then calls aoExecutar. A test can read the
    // database at a chosen statement, or throw there so that the statement never runs.
    void atualiza()
    {
        Atualizacao escada(db);
        escada.antesDaInstrucao = [this](const QString& s) {
            executadas << s;
            if (aoExecutar) aoExecutar(s);
        };
        escada.AtualizaEstrutura();
    }
    QStringList rows(const QString& sql) { return t.rows(sql); }
    bool executou(const QString& instrucao) const { return executadas.contains(instrucao); }
};

// ---- what the ladder produces ------------------------------------------------

TEST(EscadaCompleta, EveryOldLayoutEndsAsTheBlankDatabase)
{
    for (Epoca epoca : {Epoca::Original, Epoca::Biodiesel, Epoca::V680, Epoca::V752}) {
        SCOPED_TRACE(nome(epoca));
        RecordingMessageSink messages;
        ScopedMessageSink sinkGuard{&messages};
        TestDatabase t{TestDatabase::Content::Empty};
        test::criaBancoAntigo(t.db(), epoca);

        AtualizaEstrutura(t.db());

        EXPECT_EQ(test::estruturaDasTabelas(t.db()), estruturaEmBranco());
        EXPECT_EQ(t.rows("SELECT Codigo, Descricao, DescrAntiga, DescrGO, NCM, CombustivelID FROM Produtos "
                         "ORDER BY Codigo"),
                  produtosDoCatalogo());
        EXPECT_EQ(t.rows("SELECT * FROM Tipos ORDER BY Tipo_ID"), QStringList({"0|", "1|VISTA", "2|PRAZO"}));
        EXPECT_EQ(t.rows("SELECT MargemDir, MargemEsq, ImpPrecoComb, ImpVendasPrecoComb FROM ConfigImp"),
                  QStringList{"5|15|0|0"});
        EXPECT_EQ(t.rows("SELECT Versao, DataSite FROM Versao"), QStringList{"7.8.3.0|NULL"});
        EXPECT_EQ(Atualizacao(t.db()).NumeroVersao(), 7830);
        EXPECT_TRUE(messages.requests().isEmpty());
        EXPECT_FALSE(t.db().inTransaction());
    }
}

TEST_F(Escada, StationsAndMovementsOfTheFirstVersionsAreCarried)
{
    test::criaBancoAntigo(db, Epoca::Original);
    QStringList catalogoDoBlocoA;
    // Takes the catalogue and the version when the ladder reaches the drop of Bio and DistBio.
    aoExecutar = [&](const QString& s) {
        if (s == "ALTER TABLE RZT DROP Bio, DistBio")
            catalogoDoBlocoA = rows("SELECT Codigo, Descricao FROM Produtos ORDER BY Codigo") +
                               rows("SELECT Versao FROM Versao");
    };
    atualiza();

    // The single distributor went into the seven distributor columns of the time.
    const QString longa = QString("Companhia Distribuidora de Combustiveis do Brasil").left(40);
    // Seven pipe-joined copies cover DistGas through DistGNV; DistDieMar and DistGasPre are
    // expected NULL.
    const auto seteVezes = [](const QString& d) { return QStringList(7, d).join('|'); };
    EXPECT_EQ(rows("SELECT Codigo, Nome, Junta, CRC, Contabilista, DistGas, DistAlc, DistDie, DistGasAdi, "
                   "DistAlcAdi, DistDieAdi, DistGNV, DistDieMar, DistGasPre FROM RZT ORDER BY Codigo"),
              QStringList({"1|Posto Central|1234567890|SP-123456|NULL|" + seteVezes(longa) + "|NULL|NULL",
                           "2|Auto Posto Goiás|NULL|NULL|NULL|" + seteVezes("Ipiranga") + "|NULL|NULL",
                           "3|Posto Sem Bandeira|J-77|NULL|NULL|" + seteVezes("NULL") + "|NULL|NULL"}));

    // Tank slots numbered 1 to 6; losses by the formula, an empty term giving
    // an empty loss (a missing invoice is no term: its condition is not met).
    EXPECT_EQ(
        rows("SELECT Codigo, Posto, Combustivel, Data, TQ1, TQ2, TQ3, TQ4, TQ5, TQ6, Tanque_P1, Tanque_P2, "
             "Tanque_P3, Tanque_P4, Tanque_P5, Tanque_P6 FROM Dados ORDER BY Codigo"),
        QStringList({"1|1|1|2001-03-01|1|2|3|4|5|6|19.75|0|0|0|0|0",
                     "2|1|2|2001-03-01|1|2|3|4|5|6|0|NULL|NULL|NULL|NULL|NULL",
                     "3|2|7|2002-01-10|1|2|3|4|5|6|0|0|0|0|0|0"}));
    // Values survive the changes of type.
    EXPECT_EQ(rows("SELECT Preco_A, Preco_B, NF1, Vol_Rec1, Tanq_Rec1, Vendas_BQ2, Abertura1, Fechamento1, "
                   "Afericoes1, Valor_Acumulado, Estoque_Fech, Observacoes, DescNF1, Vendas_TQ7 FROM Dados "
                   "WHERE Codigo = 1"),
              QStringList{"1.599|1.65|001234|5000|2|2|1000.5|2500.75|20|12345.67|17500|NULL|NULL|NULL"});

    // Where block A left the catalogue, before the numbered steps renamed it again.
    EXPECT_EQ(catalogoDoBlocoA,
              QStringList({"1|Gasolina Comum", "2|Álcool Etílico Hidratado", "3|Oleo Diesel",
                           "4|Gasolina Aditivada", "5|Álcool Etílico Hidratado Aditivado",
                           "6|Oleo Diesel Aditivado", "7|Gás Natural Veicular", "8|Óleo Diesel Maritimo",
                           "9|Gasolina Premium", "10|Querosene Iluminante",
                           "11|Mistura Oleo Diesel-Biodiesel (B2)", "1.0.0.0"}));
}

TEST_F(Escada, BiodieselMovementsGoToTheMixtureAndThenToDiesel)
{
    test::criaBancoAntigo(db, Epoca::Biodiesel);
    QStringList naVersao1000;
    // At the drop of Bio and DistBio the biodiesel movements sit on product 11, the B2 mixture.
    // The later steps move them to product 3, diesel, and the movement on product 1 is left alone.
    aoExecutar = [&](const QString& s) {
        if (s == "ALTER TABLE RZT DROP Bio, DistBio")
            naVersao1000 = rows("SELECT Codigo, Combustivel FROM Dados ORDER BY Codigo");
    };
    atualiza();

    EXPECT_EQ(naVersao1000, QStringList({"1|11", "2|11", "3|11", "4|11", "5|1"}));
    EXPECT_EQ(rows("SELECT Codigo, Combustivel FROM Dados ORDER BY Codigo"),
              QStringList({"1|3", "2|3", "3|3", "4|3", "5|1"}));
    EXPECT_EQ(rows("SELECT DistGas, DistDieMar FROM RZT"), QStringList{"Shell|NULL"});
}

// ---- guards ------------------------------------------------------------------

TEST_F(Escada, ASecondRunChangesNothing)
{
    struct Caso
    {
        const char* nome;
        std::function<void(sql::Database&)> prepara;
    };
    // Both starting points are already at the current version: a file upgraded once, and a blank
    // database built from the current structure and initial records.
    const Caso casos[] = {
        {"after an upgrade",
         [](sql::Database& d) {
             test::criaBancoAntigo(d, Epoca::Original);
             AtualizaEstrutura(d);
         }},
        {"blank database",
         [](sql::Database& d) {
             for (const QString& s : estruturaAtual() + registrosIniciais())
                 d.execute(s);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase banco{TestDatabase::Content::Empty};
        c.prepara(banco.db());
        // A full dump is taken before the second run. Afterwards it must be identical, and every
        // statement the ladder issued must be a SELECT, so the run only read.
        const QStringList antes = test::dumpDatabase(banco.db());
        QStringList executadas;
        Atualizacao escada(banco.db());
        escada.antesDaInstrucao = [&](const QString& s) { executadas << s; };
        escada.AtualizaEstrutura();
        EXPECT_EQ(test::dumpDatabase(banco.db()), antes);
        for (const QString& s : executadas)
            EXPECT_TRUE(s.startsWith("SELECT ")) << s.toStdString();
    }
    // The fixture's sink is in place for the whole test, so this check covers both cases.
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(Escada, AtVersion7520WithThePrintFlagTheStepBelow7530WritesNothing)
{
    test::criaBancoAntigo(db, Epoca::V752);
    QStringList versaoNoPassoSeguinte;
    aoExecutar = [&](const QString& s) {
        if (s.startsWith("ALTER TABLE Produtos ADD DescrGO"))
            versaoNoPassoSeguinte = rows("SELECT Versao FROM Versao");
    };
    atualiza();
    EXPECT_FALSE(executou("ALTER TABLE ConfigImp ADD ImpPrecoComb Logical"));
    EXPECT_FALSE(executou("UPDATE Versao SET Versao = '7.5.3.0'"));
    EXPECT_EQ(versaoNoPassoSeguinte, QStringList{"7.5.2.0"});
    EXPECT_TRUE(executou("UPDATE Versao SET Versao = '7.5.4.0'"));
    EXPECT_EQ(rows("SELECT Versao FROM Versao"), QStringList{"7.8.3.0"});
}

TEST_F(Escada, AlcoholIsRenamedOnlyWhenExactlyOneProductIsCalledAlcool)
{
    struct Caso
    {
        const char* nome;
        const char* ajuste; // applied to the old catalogue
        QStringList depoisDoPasso;
        int largura;
    };
    // A description counts as alcool ignoring case but not the accent. With exactly one match,
    // product 2 becomes Alcool Comum, products 3 and 6 read Oleo Diesel and the column is 25 wide.
    // With none or two matches there is no such rename and the column is 20 wide.
    const Caso casos[] = {
        {"none",
         "UPDATE Produtos SET Descricao = 'Álcool' WHERE Codigo = 2",
         {"2|Álcool", "3|Diesel", "6|Diesel Aditivado"},
         20},
        {"one", nullptr, {"2|Alcool Comum", "3|Oleo Diesel", "6|Oleo Diesel Aditivado"}, 25},
        {"two",
         "UPDATE Produtos SET Descricao = 'alcool' WHERE Codigo = 5",
         {"2|Alcool", "3|Diesel", "6|Diesel Aditivado"},
         20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase banco{TestDatabase::Content::Empty};
        test::criaBancoAntigo(banco.db(), Epoca::Original);
        if (c.ajuste) banco.db().execute(c.ajuste);
        QStringList depois;
        int largura = 0;
        Atualizacao escada(banco.db());
        // The result of the rename is read when the ladder reaches the insert of the Biodiesel
        // product.
        escada.antesDaInstrucao = [&](const QString& s) {
            if (s == "INSERT INTO Produtos (Descricao) VALUES ('Biodiesel')") {
                depois = banco.rows(
                    "SELECT Codigo, Descricao FROM Produtos WHERE Codigo IN (2, 3, 6) ORDER BY Codigo");
                largura = banco.db().schema().columns("Produtos")->at(1).width;
            }
        };
        escada.AtualizaEstrutura();
        EXPECT_EQ(depois, c.depoisDoPasso);
        EXPECT_EQ(largura, c.largura);
        EXPECT_EQ(banco.rows("SELECT Versao FROM Versao"), QStringList{"7.8.3.0"});
    }
}

// ---- failures ----------------------------------------------------------------

// A halting step that fails leaves the file exactly as it was before the
// upgrade, tells the user and ends the program.
TEST_F(Escada, AFailedHaltingStepIsUndoneAndEndsTheProgram)
{
    struct Caso
    {
        Epoca epoca;
        const char* falha; // the statement made to fail
    };
    // Each case throws from the hook at one statement inside a halting step: three from the
    // Original layout and two from the Biodiesel one, among them the insert and update of the
    // version table.
    const Caso casos[] = {
        {Epoca::Original, "INSERT INTO ConfigImp"},
        {Epoca::Original, "UPDATE Produtos SET Descricao = 'Oleo Diesel' WHERE Codigo = 3"},
        {Epoca::Original, "UPDATE Dados SET Tanque_P1"},
        {Epoca::Biodiesel, "INSERT INTO VERSAO"},
        {Epoca::Biodiesel, "UPDATE VERSAO SET Versao = '6.8.0.0'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        // The fixture's sink is shared by every case, so it is cleared each time to count only
        // this case's message.
        messages.clear();
        TestDatabase banco{TestDatabase::Content::Empty};
        test::criaBancoAntigo(banco.db(), c.epoca);
        const QStringList antes = test::dumpDatabase(banco.db());
        // chegou proves the chosen statement was reached, so a case cannot pass because the
        // statement never ran.
        bool chegou = false;
        Atualizacao escada(banco.db());
        escada.antesDaInstrucao = [&](const QString& s) {
            if (s.startsWith(c.falha)) {
                chegou = true;
                throw sql::DatabaseError("falha simulada");
            }
        };
        // A halting step turns the database error into ProgramExit after showing a single error
        // message. The dump shows that every change was rolled back.
        EXPECT_THROW(escada.AtualizaEstrutura(), ProgramExit);
        ASSERT_TRUE(chegou);
        EXPECT_EQ(test::dumpDatabase(banco.db()), antes);
        EXPECT_FALSE(banco.db().inTransaction());
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests()[0].text, "Erro na reformulação do Banco de Dados");
        EXPECT_EQ(messages.requests()[0].title, "Erro");
        EXPECT_EQ(messages.requests()[0].icon, MessageIcon::Error);
    }
}

TEST_F(Escada, AFailedNumberedStepLeavesTheFileAsItWas)
{
    test::criaBancoAntigo(db, Epoca::V680);
    const QStringList antes = test::dumpDatabase(db);
    aoExecutar = [&](const QString& s) {
        if (s == "ALTER TABLE RZT DROP MisturaB2, DistMisturaB2") throw sql::DatabaseError("falha simulada");
    };
    EXPECT_THROW(atualiza(), sql::DatabaseError);
    EXPECT_TRUE(executou("UPDATE Versao SET Versao = '7.3.1.0'"));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(test::dumpDatabase(db), antes);
    EXPECT_EQ(rows("SELECT Versao FROM Versao"), QStringList{"6.8.0.0"});

    // The next start goes on from there.
    aoExecutar = nullptr;
    atualiza();
    EXPECT_EQ(test::estruturaDasTabelas(db), estruturaEmBranco());
    // The resumed run finishes with the movements on products 3 and 1.
    EXPECT_EQ(rows("SELECT Combustivel FROM Dados ORDER BY Codigo"), QStringList({"3", "1"}));
}

// A start-up killed (or failing) halfway through the upgrade of a file from
// before the version table leaves the file as it was, and the next start
// carries it all the way.
TEST(EscadaInterrompida, TheNextStartFinishesAnUpgradeStoppedHalfway)
{
    // The statement at which the run is stopped, partway through the upgrade.
    const char* const meio = "ALTER TABLE Dados ADD TQ3 Double";
    for (const bool morte : {true, false}) {
        SCOPED_TRACE(morte ? "killed" : "failed");
        RecordingMessageSink messages;
        ScopedMessageSink sinkGuard{&messages};
        TestDatabase t{TestDatabase::Content::Empty};
        test::criaBancoAntigo(t.db(), Epoca::Original);
        const QStringList antes = test::dumpDatabase(t.db());
        t.db().close();

        const auto interrompida = [&] {
            sql::Database db;
            db.open(t.path(), t.password());
            Atualizacao escada(db);
            escada.antesDaInstrucao = [&](const QString& s) {
                if (s != meio) return;
                if (morte) ::kill(::getpid(), SIGKILL);
                throw sql::DatabaseError("database or disk is full");
            };
            escada.AtualizaEstrutura();
        };
        // SIGKILL from a forked child ends the process with no unwinding or cleanup, as a killed
        // start-up would, so only what the database committed can remain.
        if (morte) {
            const pid_t filho = ::fork();
            ASSERT_GE(filho, 0);
            if (filho == 0) {
                interrompida();
                ::_exit(0); // not reached: the statement kills the process
            }
            int status = 0;
            ASSERT_EQ(::waitpid(filho, &status, 0), filho);
            // The child must have died by SIGKILL; a normal exit would mean the statement was
            // never reached.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            EXPECT_THROW(interrompida(), sql::DatabaseError);
        }

        // The reopened file must match the dump from before, whether the process died or the error
        // unwound.
        t.db().open(t.path(), t.password());
        EXPECT_EQ(test::dumpDatabase(t.db()), antes);
        AtualizaEstrutura(t.db());
        EXPECT_EQ(test::estruturaDasTabelas(t.db()), estruturaEmBranco());
        EXPECT_EQ(t.rows("SELECT Versao FROM Versao"), QStringList{"7.8.3.0"});
        // After the full run, every movement carries tank slots 1 and 6 at the ends of the
        // numbering.
        EXPECT_EQ(t.rows("SELECT Codigo, TQ1, TQ6 FROM Dados ORDER BY Codigo"),
                  QStringList({"1|1|6", "2|1|6", "3|1|6"}));
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

TEST_F(Escada, TheStepBelow7200IgnoresItsErrorsAndKeepsWhatSucceeded)
{
    struct Caso
    {
        const char* nome;
        const char* ajuste;
        const char* falha;
    };
    const Caso casos[] = {
        {"DataSite already there", "ALTER TABLE Versao ADD DataSite date", nullptr},
        {"version not written", nullptr, "UPDATE Versao SET Versao = '7.2.0.0'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase banco{TestDatabase::Content::Empty};
        test::criaBancoAntigo(banco.db(), Epoca::V680);
        if (c.ajuste) banco.db().execute(c.ajuste);
        QStringList versaoNoPassoSeguinte;
        Atualizacao escada(banco.db());
        escada.antesDaInstrucao = [&](const QString& s) {
            if (c.falha && s == c.falha) throw sql::DatabaseError("falha simulada");
            // The snapshot at the widening of Descricao shows what the step below 7200 left in
            // Versao.
            if (s == "ALTER TABLE Produtos ALTER Descricao varchar(45)")
                versaoNoPassoSeguinte = banco.rows("SELECT Versao FROM Versao");
        };
        escada.AtualizaEstrutura();
        EXPECT_EQ(versaoNoPassoSeguinte, QStringList{"6.8.0.0"});
        EXPECT_EQ(test::estruturaDasTabelas(banco.db()), estruturaEmBranco());
        EXPECT_EQ(banco.rows("SELECT Versao FROM Versao"), QStringList{"7.8.3.0"});
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

// ---- a block of changes of structure --------------------------------------------

// The ladder gives a block of ALTER TABLE statements on one table to one
// rebuild; the file must come out as the statements leave it one by one.
TEST(BlocoDeAlteracoes, GivesTheFileTheStatementsGiveOneByOne)
{
    // Table T has a counter key, an index on Txt, values of each type and a gap left by a deleted
    // row. Table U has a gap too, so a counter added after a rebuild shows how its rows get
    // numbered.
    const auto prepara = [](sql::Database& d) {
        d.execute(
            "CREATE TABLE T (Codigo Counter PRIMARY KEY, N integer, Txt VarChar(10), B Byte, M Currency, "
            "D date)");
        d.execute("CREATE INDEX ix_txt ON T (Txt)");
        test::insere(d, "T", {{"N", 5}, {"Txt", "001234"}, {"B", 2}, {"M", 1.5}, {"D", QDate(2001, 3, 1)}});
        test::insere(d, "T", {{"Txt", "abc"}, {"B", 255}});
        test::insere(d, "T", {{"N", -7}, {"M", 0.0001}});
        d.execute("DELETE FROM T WHERE N = -7");
        test::insere(d, "T", {{"N", 12}, {"Txt", "12,5"}});
        d.execute("CREATE TABLE U (X integer, Y VarChar(5))");
        for (int i = 1; i <= 3; ++i)
            test::insere(d, "U", {{"X", i}, {"Y", QString::number(i * 11)}});
        d.execute("DELETE FROM U WHERE X = 2");
    };
    struct Caso
    {
        const char* nome;
        QStringList instrucoes;
    };
    // Every statement of a case alters the table named in its first statement.
    const Caso casos[] = {
        {"additions only", {"ALTER TABLE T ADD X Double, Y Logical", "ALTER TABLE T ADD Z VarChar(5)"}},
        {"changes of type among additions",
         {"ALTER TABLE T ADD Obs VarChar(255) NULL", "ALTER TABLE T ALTER N Double",
          "ALTER TABLE T ADD Flag Logical", "ALTER TABLE T ALTER Txt VarChar(20)",
          "ALTER TABLE T ALTER B Double", "ALTER TABLE T ADD TQ1 Double", "ALTER TABLE T ALTER M Double",
          "ALTER TABLE T ADD TQ2 Double"}},
        {"a column changed twice", {"ALTER TABLE T ALTER Txt Double", "ALTER TABLE T ALTER Txt VarChar(20)"}},
        {"a column added, then changed", {"ALTER TABLE T ADD F Logical", "ALTER TABLE T ALTER F Double"}},
        {"an indexed column dropped and added again",
         {"ALTER TABLE T DROP Txt", "ALTER TABLE T ALTER N Double", "ALTER TABLE T ADD Txt VarChar(10)"}},
        {"a change to the same type", {"ALTER TABLE T ALTER Txt VarChar(10)", "ALTER TABLE T ADD G Double"}},
        {"a counter numbered after a rebuild", {"ALTER TABLE U DROP Y", "ALTER TABLE U ADD C Counter"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The two databases are identical: one runs the statements one at a time, the other hands
        // them to runAlterations as one block.
        TestDatabase umaAUma{TestDatabase::Content::Empty};
        TestDatabase emBloco{TestDatabase::Content::Empty};
        prepara(umaAUma.db());
        prepara(emBloco.db());
        for (const QString& s : c.instrucoes)
            umaAUma.db().execute(s);
        sql::runAlterations(emBloco.db(), c.instrucoes);
        EXPECT_EQ(test::dumpDatabase(emBloco.db()), test::dumpDatabase(umaAUma.db()));
        // Besides the dumps, the rows of the altered table are compared. Its name is the third
        // word of the first statement.
        EXPECT_EQ(test::TestDatabase::rows(emBloco.db(),
                                           "SELECT * FROM " + c.instrucoes.front().section(' ', 2, 2)),
                  test::TestDatabase::rows(umaAUma.db(),
                                           "SELECT * FROM " + c.instrucoes.front().section(' ', 2, 2)));
    }
}

TEST(BlocoDeAlteracoes, AFailureUndoesTheWholeBlock)
{
    struct Caso
    {
        QStringList instrucoes;
        const char* erro;
    };
    // Each block fails at its last statement: a column whose name differs only in case from N, a
    // VarChar(3) too narrow for the stored five-letter text, and a drop of a missing column, whose
    // message adds the database's detail.
    const Caso casos[] = {
        {{"ALTER TABLE T ALTER N Double", "ALTER TABLE T ADD Extra Double", "ALTER TABLE T ADD n Double"},
         "duplicate column name: n"},
        {{"ALTER TABLE T ADD Extra Double", "ALTER TABLE T ALTER N Double",
          "ALTER TABLE T ALTER Txt VarChar(3)"},
         "O campo Txt aceita no máximo 3 caracteres."},
        {{"ALTER TABLE T ALTER N Double", "ALTER TABLE T DROP Nada"},
         "O campo Nada não existe.\nDetalhe: no such column: Nada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        TestDatabase t{TestDatabase::Content::Empty};
        t.db().execute("CREATE TABLE T (Codigo Counter PRIMARY KEY, N integer, Txt VarChar(10))");
        test::insere(t.db(), "T", {{"N", 1}, {"Txt", "longo"}});
        const QStringList antes = test::dumpDatabase(t.db());
        // test::failure gives the message of what the block threw. The dump and the missing Extra
        // column show that the earlier statements of the block were undone too.
        EXPECT_EQ(test::failure([&] { sql::runAlterations(t.db(), c.instrucoes); }), c.erro);
        EXPECT_EQ(test::dumpDatabase(t.db()), antes);
        EXPECT_FALSE(
            t.db().schema().columns("T")->contains(sql::ColumnDef{"Extra", sql::AccessType::Double}));
    }
}

TEST(VersionNumber, DigitsOfTheStoredVersionOrZero)
{
    struct Caso
    {
        const char* criacao; // nullptr: no Versao table
        const char* versao;
        qint64 numero;
    };
    const Caso casos[] = {
        {nullptr, nullptr, 0},
        {"CREATE TABLE Versao (Versao VarChar(10))", nullptr, 0},
        {"CREATE TABLE Versao (Versao VarChar(10))", "1.0.0.0", 1000},
        {"CREATE TABLE Versao (Versao VarChar(10))", "7.7.9.1", 7791},
        {"CREATE TABLE Versao (Versao VarChar(10))", "7.10.0.0", 71000},
        {"CREATE TABLE Versao (Versao VarChar(10))", "versão", 0},
        {"CREATE TABLE Versao (Outra VarChar(10))", nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao ? c.versao : "-");
        TestDatabase banco{TestDatabase::Content::Empty};
        if (c.criacao) banco.db().execute(c.criacao);
        if (c.versao) banco.db().execute("INSERT INTO Versao (Versao) VALUES (:V)", {{"V", c.versao}});
        EXPECT_EQ(Atualizacao(banco.db()).NumeroVersao(), c.numero);
    }
}

// ---- at start-up ---------------------------------------------------------------

class NaPartida : public ::testing::Test
{
protected:
    QTemporaryDir programa;
    RecordingMessageSink messages;
    ScopedMessageSink sinkGuard{&messages};
    TestDatabase t{TestDatabase::Content::Empty};
    TdmPrincipal dm;

    // The configuration file in the temporary program folder names the test database's folder, and
    // the update check hook is replaced with one that does nothing.
    void SetUp() override
    {
        Settings::setFilePath(QDir(programa.path()).filePath("RZT.conf"));
        Settings::write("Dados", "Banco", t.folder());
        dm.programFolder = programa.path();
        dm.hooks.verificaAtualizacao = [](int) {};
    }
    // Clears the path so that later tests do not read this fixture's configuration file.
    void TearDown() override { Settings::setFilePath({}); }
};

TEST_F(NaPartida, AFileWithoutAReadableVersionIsUpgradedAndIndexed)
{
    for (Epoca epoca : {Epoca::Original, Epoca::V680}) {
        SCOPED_TRACE(nome(epoca));
        // Each case uses its own database, closed so that the module opens it from the folder
        // written to the settings.
        TestDatabase banco{TestDatabase::Content::Empty};
        test::criaBancoAntigo(banco.db(), epoca);
        banco.db().close();
        Settings::write("Dados", "Banco", banco.folder());
        TdmPrincipal modulo;
        modulo.hooks.verificaAtualizacao = [](int) {};
        modulo.DataModuleCreate();

        // once because Versao could not be read, once more by the version comparison
        EXPECT_EQ(modulo.atualizacoesExecutadas(), 2);
        EXPECT_FALSE(modulo.terminateRequested());
        EXPECT_TRUE(messages.requests().isEmpty());
        EXPECT_EQ(modulo.VersaoBanco, 7830);
        EXPECT_EQ(test::estruturaDasTabelas(modulo.Banco()), estruturaEmBranco());
        EXPECT_EQ(modulo.Banco()
                      .scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                              "'Dados_PostoCombustivelData'")
                      .toInt(),
                  1);
    }
}

TEST_F(NaPartida, AHalfNewMovementTableStopsTheFirstBlockWithItsError)
{
    // Dados already holds Observacoes, so the first block's ALTER fails. The database error
    // escapes DataModuleCreate after one upgrade run, and nothing is shown to the user.
    test::criaBancoAntigo(t.db(), Epoca::Original);
    t.db().execute("ALTER TABLE Dados ADD Observacoes VarChar(255)");
    t.db().close();
    try {
        dm.DataModuleCreate();
        FAIL() << "the upgrade went through";
    } catch (const sql::DatabaseError& e) {
        EXPECT_EQ(e.message(), "duplicate column name: Observacoes");
    }
    EXPECT_EQ(dm.atualizacoesExecutadas(), 1);
    EXPECT_TRUE(messages.requests().isEmpty());
    // Closes the module's connection before the test reopens the file directly.
    dm.fechaBanco();

    t.db().open(t.path(), t.password());
    // step 2 stopped at its first statement, and step 1 was undone with it
    EXPECT_FALSE(
        t.db().schema().columns("RZT")->contains(sql::ColumnDef{"Contabilista", sql::AccessType::Text, 50}));
    const auto dados = *t.db().schema().columns("Dados");
    EXPECT_TRUE(std::none_of(dados.begin(), dados.end(),
                             [](const sql::ColumnDef& c) { return c.name == "DescNF1" || c.name == "TQ1"; }));
    EXPECT_FALSE(t.db().schema().columns("Versao").has_value());
}

} // namespace
