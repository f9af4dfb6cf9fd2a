#include "BancoReprocesso.h"

#include "reprocess/CasasDecimais.h"
#include "sql/Database.h"

using namespace rzt;
using rzt::test::BancoReprocesso;

namespace {

const QString kVolumes = "Estoque_Fech, Tanque_F1, Tanque_A6, Vol_Rec4, Fechamento1, Abertura9, Afericoes5";
const QString kIntocadas = "Tanque_P1, Valor_Acumulado, Preco_A";

QVariantMap volumes(QList<QVariant> v)
{
    QVariantMap m;
    const QStringList nomes = kVolumes.split(", ") + kIntocadas.split(", ");
    for (int i = 0; i < nomes.size(); ++i)
        m.insert(nomes[i], v.value(i));
    return m;
}

} // namespace

// Every volume of every station loses its decimals (the largest whole number
// not above it); nulls, per-tank differences, values and prices stay.
TEST_F(BancoReprocesso, CasasDecimaisDeTodosOsPostos)
{
    const qint64 outroPosto = banco.addStation("Posto Norte");
    const qint64 a = linha(1, {2024, 3, 1},
                           volumes({12345.7, 3000.99, -2.5, 10, 12345.7, 0.4, QVariant(), 1.5, 7.25, 5.499}));
    const qint64 b = banco.addMovement(outroPosto, 2, {2024, 3, 1}, volumes({QVariant(), -0.1, 8, 9.99}));
    const QString intocadasA = valores(a, kIntocadas);

    ExcluiCasasDecimais(banco.db());
    EXPECT_EQ(valores(a, kVolumes), "12345|3000|-3|10|12345|0|NULL");
    EXPECT_EQ(valores(b, kVolumes), "NULL|-1|8|9|NULL|NULL|NULL");
    EXPECT_EQ(valores(a, kIntocadas), intocadasA);
    EXPECT_EQ(mensagens.texts(), QStringList{"Exclusão efetuada!"});
    EXPECT_EQ(mensagens.requests()[0].title, "Casas Decimais");

    // A second run finds nothing more to cut.
    const QStringList depois = tudo();
    ExcluiCasasDecimais(banco.db());
    EXPECT_EQ(tudo(), depois);
}

// The statements run in their order, each on its own: a failure keeps the
// columns cut before it and leaves the rest as they were.
TEST_F(BancoReprocesso, CasasDecimaisFalhaMantemAsInstrucoesAnteriores)
{
    const qint64 a = linha(1, {2024, 3, 1},
                           {{"Estoque_Fech", 1.5},
                            {"Vol_Rec4", 2.5},
                            {"Fechamento1", 3.5},
                            {"Abertura1", 4.5},
                            {"Afericoes1", 5.5},
                            {"Fechamento2", 6.5}});
    banco.db().executeNative(
        "CREATE TRIGGER falha BEFORE UPDATE OF Abertura1 ON Dados BEGIN SELECT RAISE(ABORT, 'falhou'); END");
    EXPECT_EQ(test::failure([&] { ExcluiCasasDecimais(banco.db()); }),
              "A alteração não respeita uma regra do banco de dados.\nDetalhe: falhou");
    EXPECT_FALSE(banco.db().inTransaction());
    EXPECT_EQ(valores(a, "Estoque_Fech, Vol_Rec4, Fechamento1, Abertura1, Afericoes1, Fechamento2"),
              "1|2|3|4.5|5.5|6.5");
    EXPECT_TRUE(mensagens.texts().isEmpty());
}
