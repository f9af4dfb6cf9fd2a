/*
 * Exercises the reprocessing run in its three kinds (Saldos, Vendas, Acumulado): refused
 * selections, per-row writes under a failure or an interruption, and rows read in pages. Each test
 * seeds rows through the BancoReprocesso fixture and snapshots the Dados table with tudo(). It
 * then runs a Reprocessamento through Executa or roda and compares the table with the expected mix
 * of untouched and rewritten rows. The Gravacao tests get their expected rewritten rows by running
 * the same kind on a file copy, so the live database keeps its seeded state until the test's own
 * run.
 */
#include "BancoReprocesso.h"

#include "sql/Database.h"

#include <QFile>

using namespace rzt;
using rzt::test::BancoReprocesso;
using rzt::test::comTanques;

namespace {

// Start date of every selection in this file and the first of the five days cincoDias writes.
const QDate d1(2024, 3, 1);

// Five days of fuel 1 that every kind of run rewrites: stale totals, and a
// nozzle whose meters jump between days.
void cincoDias(test::TestDatabase& banco, qint64 posto)
{
    for (int dia = 0; dia < 5; ++dia)
        banco.addMovement(posto, 1, d1.addDays(dia),
                          comTanques({{"Tanque_A1", 1000},
                                      {"Vendas_TQ1", 1},
                                      {"Vendas_BQ1", 1},
                                      {"Vendas_Pr1", 1},
                                      {"Preco_A", 2},
                                      {"Abertura1", 100 * dia},
                                      {"Fechamento1", 100 * dia + 10},
                                      {"Estoque_Fech", -1},
                                      {"Valor_Acumulado", -1}}));
}

// One refused-selection case: muda spoils the default selection, mensagem is the single box
// expected and fim is the result roda must return.
struct Recusa
{
    const char* nome;
    TipoReprocesso tipo;
    std::function<void(SelecaoReprocesso&)> muda;
    MessageRequest mensagem;
    FimReprocesso fim;
};

// Lets gtest print a parameter by its case name.
void PrintTo(const Recusa& r, std::ostream* os)
{
    *os << r.nome;
}

// The three missing-choice boxes share the Question icon; the empty-selection box below uses
// Warning.
const MessageRequest semPosto{"Selecione o Posto!", "Atenção", MessageIcon::Question};
const MessageRequest semCombustivel{"Selecione os combustíveis que deseja reprocessar!", "Atenção",
                                    MessageIcon::Question};
const MessageRequest semData{"Indique a Data!", "Atenção", MessageIcon::Question};
const MessageRequest semLinhas{"Não existem lançamentos a serem reprocessados para os dados informados!",
                               "Atenção", MessageIcon::Warning};

// Some cases clear more than one choice, e.g. SaldosSemPosto also clears the fuels. The single
// expected box then shows which check runs first: station before fuel, fuel before date.
const QList<Recusa> recusas = {
    {"SaldosSemPosto", TipoReprocesso::Saldos,
     [](auto& s) {
         s.posto.reset();
         s.combustiveis.clear();
     },
     semPosto, FimReprocesso::Invalido},
    {"SaldosSemCombustivel", TipoReprocesso::Saldos,
     [](auto& s) {
         s.combustiveis.clear();
         s.de = {};
     },
     semCombustivel, FimReprocesso::Invalido},
    {"SaldosSemData", TipoReprocesso::Saldos, [](auto& s) { s.de = {}; }, semData, FimReprocesso::Invalido},
    {"VendasSemData", TipoReprocesso::Vendas, [](auto& s) { s.de = {}; }, semData, FimReprocesso::Invalido},
    {"SaldosSemLinhasNoPeriodo", TipoReprocesso::Saldos, [](auto& s) { s.de = d1.addDays(5); }, semLinhas,
     FimReprocesso::SemLancamentos},
    {"VendasSemLinhasDoCombustivel", TipoReprocesso::Vendas,
     [](auto& s) {
         // cincoDias writes only fuel 1, so a Vendas run over fuels 2 and 3 finds no rows.
         s.combustiveis = {2, 3};
     },
     semLinhas, FimReprocesso::SemLancamentos},
    {"AcumuladoSemPosto",
     TipoReprocesso::Acumulado,
     [](auto& s) { s.posto.reset(); },
     {"Nenhum posto foi selecionado!", "Reprocessa", MessageIcon::Information},
     FimReprocesso::Invalido},
    {"AcumuladoSemCombustivel", TipoReprocesso::Acumulado, [](auto& s) { s.combustiveis.clear(); },
     semCombustivel, FimReprocesso::Invalido},
    {"AcumuladoSemLinhas",
     TipoReprocesso::Acumulado,
     [](auto& s) { s.mes = QDate(2024, 4, 1); },
     {"Não existem lançamentos para reprocessar!", "Reprocessa", MessageIcon::Information},
     FimReprocesso::SemLancamentos},
};

class Recusas : public BancoReprocesso, public ::testing::WithParamInterface<Recusa>
{
};

} // namespace

// Each missing choice, in the order they are checked, and an empty
// selection: one box, nothing changed.
TEST_P(Recusas, MostraACaixaENaoMudaNada)
{
    const Recusa& r = GetParam();
    cincoDias(banco, posto);
    // Snapshot taken after seeding; the refused run must leave every row equal to it.
    const QStringList antes = tudo();
    SelecaoReprocesso s = selecao({1}, d1);
    r.muda(s);
    EXPECT_EQ(roda(r.tipo, s), r.fim);
    // ASSERT rather than EXPECT, so the [0] lookups below are never reached on an empty list.
    ASSERT_EQ(mensagens.requests().size(), 1);
    EXPECT_EQ(mensagens.requests()[0].text, r.mensagem.text);
    EXPECT_EQ(mensagens.requests()[0].title, r.mensagem.title);
    EXPECT_EQ(mensagens.requests()[0].icon, r.mensagem.icon);
    EXPECT_EQ(tudo(), antes);
}

// Each instance is named after the case's nome.
INSTANTIATE_TEST_SUITE_P(Casos, Recusas, ::testing::ValuesIn(recusas),
                         [](const auto& info) { return std::string(info.param.nome); });

namespace {

class Gravacao : public BancoReprocesso, public ::testing::WithParamInterface<TipoReprocesso>
{
protected:
    // The rows as a complete run of the same kind leaves them, from a copy
    // of the database.
    QStringList reprocessadas()
    {
        // The copy is made at call time, so the run sees the rows as seeded so far, and its writes
        // never reach banco.
        const QString copia = banco.folder() + QStringLiteral("/copia.mdb");
        EXPECT_TRUE(QFile::copy(banco.path(), copia));
        sql::Database db;
        db.open(copia, banco.password());
        Reprocessamento run(db, GetParam(), selecao({1}, d1));
        EXPECT_EQ(Executa(run), FimReprocesso::Completo);
        // Drops the copy run's completion box, so the calling test sees only the messages of its
        // own runs.
        mensagens.clear();
        return test::TestDatabase::rows(db, QStringLiteral("SELECT * FROM Dados ORDER BY Codigo"));
    }
};

} // namespace

// A database error at the third row: rows one and two stay reprocessed,
// the third and later stay as they were, the error reaches the caller and
// no transaction is left open.
TEST_P(Gravacao, FalhaNaTerceiraLinhaMantemAsDuasPrimeiras)
{
    cincoDias(banco, posto);
    const QStringList antes = tudo();
    const QStringList depois = reprocessadas();
    // Rows two and three must really change, or the check that row three keeps its old value would
    // prove nothing.
    ASSERT_NE(depois[1], antes[1]);
    ASSERT_NE(depois[2], antes[2]);
    // The trigger aborts only the update of Codigo 3, which cincoDias creates as the third row, on
    // day 2.
    banco.db().executeNative(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON Dados WHEN old.Codigo = 3 "
                                            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));

    Reprocessamento run(banco.db(), GetParam(), selecao({1}, d1));
    // test::failure returns the text of the error the call raised; the trigger's RAISE message
    // appears after "Detalhe:".
    EXPECT_EQ(test::failure([&] { Executa(run); }),
              "A alteração não respeita uma regra do banco de dados.\nDetalhe: disco cheio");
    EXPECT_FALSE(banco.db().inTransaction());
    EXPECT_EQ(tudo(), (QStringList{depois[0], depois[1], antes[2], antes[3], antes[4]}));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Stopping keeps the rows done and leaves the others as they were.
TEST_P(Gravacao, InterrupcaoMantemAsLinhasFeitas)
{
    cincoDias(banco, posto);
    const QStringList antes = tudo();
    const QStringList depois = reprocessadas();
    QList<QPair<int, int>> progresso;
    Reprocessamento run(banco.db(), GetParam(), selecao({1}, d1));
    // Called with (done, total) after each row; returning false stops the run. It returns true for
    // 1 and false for 2, so the run stops after two of five rows, giving the progress {1,5},{2,5}.
    const auto para = [&](int feitos, int total) {
        progresso.append({feitos, total});
        return feitos < 2;
    };
    EXPECT_EQ(Executa(run, para, std::chrono::milliseconds(0)), FimReprocesso::Interrompido);
    EXPECT_EQ(progresso, (QList<QPair<int, int>>{{1, 5}, {2, 5}}));
    EXPECT_FALSE(banco.db().inTransaction());
    EXPECT_EQ(tudo(), (QStringList{depois[0], depois[1], antes[2], antes[3], antes[4]}));
    EXPECT_EQ(mensagens.texts(), QStringList{"Reprocessamento interrompido: 2 de 5 lançamentos foram "
                                             "reprocessados e ficaram gravados."});

    // Run to the end, it ends with its box.
    mensagens.clear();
    // A fresh full run: rows one and two already hold their values, rows three to five are
    // rewritten, and the table ends equal to depois.
    Reprocessamento inteiro(banco.db(), GetParam(), selecao({1}, d1));
    EXPECT_EQ(Executa(inteiro), FimReprocesso::Completo);
    EXPECT_EQ(tudo(), depois);
    ASSERT_EQ(mensagens.requests().size(), 1);
    EXPECT_EQ(mensagens.requests()[0].text, "Reprocessamento Completo!");
    EXPECT_EQ(mensagens.requests()[0].title, "Concluído!");
    EXPECT_EQ(mensagens.requests()[0].icon, MessageIcon::Information);
}

// A second run over rows that already hold their values writes nothing.
TEST_P(Gravacao, LinhaJaCertaNaoEhRegravada)
{
    cincoDias(banco, posto);
    // The first run brings every row to its final value; from then on any UPDATE would reach the
    // trigger below.
    ASSERT_EQ(roda(GetParam(), selecao({1}, d1)), FimReprocesso::Completo);
    banco.db().executeNative(QStringLiteral(
        "CREATE TRIGGER falha BEFORE UPDATE ON Dados BEGIN SELECT RAISE(ABORT, 'regravou'); END"));
    // "(no error)" is the text expected when the second run raises nothing, so no row was written.
    EXPECT_EQ(test::failure([&] { roda(GetParam(), selecao({1}, d1)); }), "(no error)");
}

INSTANTIATE_TEST_SUITE_P(Tipos, Gravacao,
                         ::testing::Values(TipoReprocesso::Saldos, TipoReprocesso::Vendas,
                                           TipoReprocesso::Acumulado),
                         [](const auto& info) { return std::string(nome(info.param)); });

// Rows are read a few at a time; every row is taken once, in the order of
// fuel, date and Codigo, also when one date holds more rows than a page.
TEST_F(BancoReprocesso, LinhasLidasEmPaginasUmaVezNaOrdem)
{
    const auto vende = [](double litros) {
        return QVariantMap{{"Preco_A", 1}, {"Vendas_Pr1", 1}, {"Abertura1", 0}, {"Fechamento1", litros}};
    };
    QList<qint64> combustivel1;
    // Creation order differs from date order, and the last fuel-1 row is again on d1, so Codigo
    // order alone would not give the date order.
    combustivel1 << linha(1, d1.addDays(1), vende(1)) << linha(1, d1, vende(2));
    for (int i = 0; i < 5; ++i)
        combustivel1 << linha(1, d1.addDays(2), vende(10 * (i + 1)));
    combustivel1 << linha(1, d1, vende(4));
    const qint64 outro = linha(3, d1, vende(7));

    Reprocessamento run(banco.db(), TipoReprocesso::Acumulado, selecao({3, 1}, d1));
    // Two rows per page, while d1+2 holds five rows, more than one page.
    run.setLinhasPorPagina(2);
    ASSERT_EQ(Executa(run), FimReprocesso::Completo);
    // 01/03: 2 and 4; 02/03: 1; 03/03: 10 to 50, by Codigo
    QStringList acumulados;
    // Read back in creation order, not processing order. Processing gives d1: 2, then 2+4=6; d1+1:
    // 6+1=7; d1+2: 17, 37, 67, 107, 157.
    for (qint64 c : combustivel1)
        acumulados << valores(c, "Valor_Acumulado");
    EXPECT_EQ(acumulados, (QStringList{"7", "2", "17", "37", "67", "107", "157", "6"}));
    // Fuel 3 starts its own sum: its single row of 7 gives 7.
    EXPECT_EQ(valores(outro, "Valor_Acumulado"), "7");
    // Nine rows done: eight of fuel 1 and one of fuel 3, each counted once.
    EXPECT_EQ(run.feitos(), 9);
}
