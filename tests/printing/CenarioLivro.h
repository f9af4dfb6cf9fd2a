#pragma once

// A small book for the printing tests: a station in GO buying gasoline and
// ethanol from one distributor and diesel from another, five movement rows
// over three days of March 2024 (receipts in invoice slots 1 and 3, a
// calibration, a loss, a gain, 120 characters of observations), and the
// print configuration with both block-11 switches on.

#include "core/Messages.h"
#include "printing/Livro.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QVariantMap>
#include <ostream>

namespace rzt::test {

// A test database with its data module, the messages recorded and the
// window's movement query.
struct BancoDoLivro
{
    TestDatabase banco;
    std::unique_ptr<TdmPrincipal> dm = banco.dataModule();
    RecordingMessageSink mensagens;
    ScopedMessageSink sink{&mensagens};
    sql::Dataset tb{dm->Banco()};
};

// What the window's controls give for a station and a period of all fuels.
inline SelecaoLivro SelecaoDoPosto(qint64 posto, const QString& de, const QString& ate)
{
    SelecaoLivro s;
    s.posto = posto;
    s.textoPosto = QStringLiteral("%1 - Posto").arg(posto, 3, 10, QLatin1Char('0'));
    s.dataInicial = de;
    s.dataFinal = ate;
    return s;
}

struct CenarioLivro
{
    qint64 posto = 0;
    qint64 outroPosto = 0;
    QDate inicio{2024, 3, 1};
    QDate fim{2024, 3, 31};

    static QString observacoes120()
    {
        return QStringLiteral(
            "Bomba 2 com vazamento no bico, tecnico chamado as 14h. Troca do filtro prevista para "
            "amanha. Conferido pelo gerente XYZ.");
    }

    explicit CenarioLivro(TestDatabase& banco)
    {
        posto = banco.addStation(QStringLiteral("Auto Posto Serra Dourada Ltda"), QStringLiteral("GO"));
        banco.db().execute(
            QStringLiteral(
                "UPDATE RZT SET Endereco = 'Av. Goiás, 1200', Bairro = 'Setor Central', Cidade = 'Goiânia', "
                "Cep = '74000000', CGC = '12.345.678/0001-95', IE = '10.123.456-7', IM = '123456', "
                "Junta = '52200012345', Contribuinte = 'José da Silva', CPF = '123.456.789-09', "
                "Contabilista = 'Maria Contadora', CRC = 'GO-012345/O-1', Gas = '30000', Alc = '15000', "
                "Die = '20000', DistGas = 'Petrobras Distribuidora S.A.', "
                "DistAlc = 'Petrobras Distribuidora S.A.', DistDie = 'Ipiranga Produtos de Petróleo S.A.' "
                "WHERE Codigo = :Codigo"),
            {{QStringLiteral("Codigo"), posto}});
        outroPosto = banco.addStation(QStringLiteral("Posto Vizinho"), QStringLiteral("SP"));
        banco.db().execute(
            QStringLiteral("UPDATE ConfigImp SET ImpPrecoComb = True, ImpVendasPrecoComb = True"));

        // Day 1, gasoline: tanks 1 and 2, one invoice, a calibration, a loss of 50.
        banco.addMovement(posto, 1, QDate(2024, 3, 1),
                          linha({15000, 8000.5}, {17470, 7150.5}, 5.899, 6.099,
                                {{"NF1", "000123"},
                                 {"Vol_Rec1", 5000},
                                 {"Tanq_Rec1", 1},
                                 {"Vendas_TQ1", 1},
                                 {"Vendas_BQ1", 1},
                                 {"Vendas_Pr1", 1},
                                 {"Abertura1", 100000},
                                 {"Fechamento1", 102500},
                                 {"Afericoes1", 20},
                                 {"Vendas_TQ2", 2},
                                 {"Vendas_BQ2", 2},
                                 {"Vendas_Pr2", 2},
                                 {"Abertura2", 200000},
                                 {"Fechamento2", 200850},
                                 {"Afericoes2", 0},
                                 {"Valor_Acumulado", 19813.67},
                                 {"Observacoes", "Conferido pelo gerente"}}));
        // Day 1, ethanol: tank 3 in slot 1, no credit price.
        banco.addMovement(posto, 2, QDate(2024, 3, 1),
                          linha({9000}, {7800}, 3.499, 0,
                                {{"TQ1", 3},
                                 {"TQ2", 0},
                                 {"TQ3", 0},
                                 {"TQ4", 0},
                                 {"TQ5", 0},
                                 {"TQ6", 0},
                                 {"Vendas_TQ1", 3},
                                 {"Vendas_BQ1", 3},
                                 {"Vendas_Pr1", 1},
                                 {"Abertura1", 50000},
                                 {"Fechamento1", 51200},
                                 {"Valor_Acumulado", 4198.8}}));
        // Day 2, gasoline: receipts in invoice slots 1 and 3, a loss of 10,5.
        banco.addMovement(posto, 1, QDate(2024, 3, 2),
                          linha({17470, 7150.5}, {24870, 9000}, 5.899, 6.099,
                                {{"NF1", "000130"},
                                 {"Vol_Rec1", 10000},
                                 {"Tanq_Rec1", 1},
                                 {"NF3", "000131"},
                                 {"Vol_Rec3", 3000},
                                 {"Tanq_Rec3", 2},
                                 {"Vendas_TQ1", 1},
                                 {"Vendas_BQ1", 1},
                                 {"Vendas_Pr1", 1},
                                 {"Abertura1", 102500},
                                 {"Fechamento1", 105100},
                                 {"Afericoes1", 0},
                                 {"Vendas_TQ2", 2},
                                 {"Vendas_BQ2", 2},
                                 {"Vendas_Pr2", 2},
                                 {"Abertura2", 200850},
                                 {"Fechamento2", 202000},
                                 {"Afericoes2", 10},
                                 {"Valor_Acumulado", 42103.93}}));
        // Day 2, diesel: tank 5, credit sales of a fraction of a litre, long observations.
        banco.addMovement(posto, 3, QDate(2024, 3, 2),
                          linha({20000}, {18499.6}, 5.999, 6.199,
                                {{"TQ1", 5},
                                 {"TQ2", 0},
                                 {"TQ3", 0},
                                 {"TQ4", 0},
                                 {"TQ5", 0},
                                 {"TQ6", 0},
                                 {"Vendas_TQ1", 5},
                                 {"Vendas_BQ1", 5},
                                 {"Vendas_Pr1", 2},
                                 {"Abertura1", 10000},
                                 {"Fechamento1", 11500.4},
                                 {"Valor_Acumulado", 9300.98},
                                 {"Observacoes", observacoes120()}}));
        // Day 3, gasoline: nozzle 2 idle, a gain of 5.
        banco.addMovement(posto, 1, QDate(2024, 3, 3),
                          linha({24870, 9000}, {23975, 9000}, 5.899, 6.099,
                                {{"Vendas_TQ1", 1},
                                 {"Vendas_BQ1", 1},
                                 {"Vendas_Pr1", 1},
                                 {"Abertura1", 105100},
                                 {"Fechamento1", 106000},
                                 {"Vendas_TQ2", 2},
                                 {"Vendas_BQ2", 2},
                                 {"Vendas_Pr2", 2},
                                 {"Abertura2", 202000},
                                 {"Fechamento2", 202000},
                                 {"Valor_Acumulado", 47413.03}}));
        // Another station's row in the same period.
        banco.addMovement(outroPosto, 1, QDate(2024, 3, 2), linha({1000}, {900}, 5.5, 0, {}));
    }

    // A row as the entry window stores it: tanks 1 to 6, every tank's
    // opening and closing stock (0 where unused), the prices.
    static QVariantMap linha(std::initializer_list<double> abertura, std::initializer_list<double> fechamento,
                             double precoA, double precoB,
                             std::initializer_list<std::pair<const char*, QVariant>> outras)
    {
        QVariantMap m;
        for (int k = 1; k <= 6; ++k) {
            m.insert(QStringLiteral("TQ%1").arg(k), k);
            m.insert(QStringLiteral("Tanque_A%1").arg(k), 0.0);
            m.insert(QStringLiteral("Tanque_F%1").arg(k), 0.0);
        }
        int k = 1;
        for (double v : abertura)
            m.insert(QStringLiteral("Tanque_A%1").arg(k++), v);
        k = 1;
        for (double v : fechamento)
            m.insert(QStringLiteral("Tanque_F%1").arg(k++), v);
        m.insert(QStringLiteral("Preco_A"), precoA);
        m.insert(QStringLiteral("Preco_B"), precoB);
        for (const auto& [coluna, valor] : outras)
            m.insert(QLatin1String(coluna), valor);
        return m;
    }
};

} // namespace rzt::test

// Texts as text in the failures of the tests.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
