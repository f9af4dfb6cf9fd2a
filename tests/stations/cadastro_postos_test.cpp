// The station register's fuel grid against a database with the real schema,
// and the CNPJ/CPF questions of the register.

#include "sql/Dataset.h"
#include "stations/CadastroPostos.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::TestDatabase;

namespace {

// The columns in the grid's row order, written out here on purpose: a
// change of the mapping must show up as a failing test.
const QStringList kCapacidadesNaOrdem = {
    "Gas", "GasAdi",    "GasPre", "Alc",       "AlcAdi",  "Die",        "DieAdi", "DieMar",
    "GNV", "Querosene", "DieS50", "DieS50Adi", "DieS500", "DieS500Adi", "DieS10", "DieS10Adi"};

class GradeNoBanco : public ::testing::Test
{
protected:
    TestDatabase td;
    sql::Dataset postos{td.db()};
    qint64 codigo = 0;

    void SetUp() override
    {
        codigo = td.addStation(QStringLiteral("Posto Um"));
        postos.setSql(QStringLiteral("SELECT * FROM RZT ORDER BY Codigo"));
        postos.open();
    }
    QString coluna(const QString& nome)
    {
        return td.rows(QStringLiteral("SELECT %1 FROM RZT WHERE Codigo = %2").arg(nome).arg(codigo)).value(0);
    }
};

} // namespace

TEST_F(GradeNoBanco, ReadsAndWritesTheThirtyTwoColumnsInGridOrder)
{
    // Each column holds its own name (the longest capacity name fits in its ten characters).
    QStringList sets;
    for (const QString& c : kCapacidadesNaOrdem)
        sets << QStringLiteral("%1 = '%1'").arg(c) << QStringLiteral("Dist%1 = 'Dist%1'").arg(c);
    td.db().execute(QStringLiteral("UPDATE RZT SET ") + sets.join(QStringLiteral(", ")));
    postos.refresh();

    const CelulasGrade lidas = LeGrade(postos);
    for (int i = 0; i < kTotalCombustiveis; ++i) {
        EXPECT_EQ(lidas.capacidade[i], kCapacidadesNaOrdem[i]) << "row " << i + 1;
        EXPECT_EQ(lidas.distribuidor[i], "Dist" + kCapacidadesNaOrdem[i]) << "row " << i + 1;
    }

    CelulasGrade novas = lidas;
    novas.capacidade[2] = QStringLiteral("30000");               // row 3: premium gasoline
    novas.distribuidor[8] = QStringLiteral("Gás D'Oeste Ltda."); // row 9: natural gas
    novas.capacidade[15].clear();                                // row 16 emptied
    postos.edit();
    GravaGrade(novas, postos);
    postos.post();

    EXPECT_EQ(coluna("GasPre"), "30000");
    EXPECT_EQ(coluna("DistGNV"), "Gás D'Oeste Ltda.");
    EXPECT_EQ(coluna("DieS10Adi"), "NULL");
    EXPECT_EQ(coluna("Gas"), "Gas");
    EXPECT_EQ(LeGrade(postos), novas);
}

TEST_F(GradeNoBanco, EmptyColumnsReadAsEmptyCells)
{
    const CelulasGrade lidas = LeGrade(postos);
    EXPECT_EQ(lidas, CelulasGrade{});
}

TEST_F(GradeNoBanco, CellLongerThanItsColumnIsRefusedBeforeAnythingIsWritten)
{
    struct Caso
    {
        int indice;
        bool capacidade;
        QString texto;
        QString mensagem;
    };
    const Caso casos[] = {
        {0, true, QString(11, QLatin1Char('9')),
         QStringLiteral("A capacidade de Gasolina C - Comum aceita no máximo 10 caracteres (há 11).")},
        {15, false, QString(41, QLatin1Char('x')),
         QStringLiteral(
             "O distribuidor de Óleo Diesel S-10 - Aditivado aceita no máximo 40 caracteres (há 41).")},
    };
    for (const Caso& c : casos) {
        CelulasGrade celulas;
        celulas.capacidade[0] = QStringLiteral("5000"); // a valid cell before the long one
        (c.capacidade ? celulas.capacidade : celulas.distribuidor)[c.indice] = c.texto;
        postos.edit();
        try {
            GravaGrade(celulas, postos);
            ADD_FAILURE() << "accepted " << c.texto.toStdString();
        } catch (const sql::DatabaseError& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        EXPECT_FALSE(postos.isModified());
        postos.cancel();
    }
    // Exactly the widths are still accepted.
    CelulasGrade cheias;
    cheias.capacidade[0] = QString(10, QLatin1Char('9'));
    cheias.distribuidor[0] = QString(40, QLatin1Char('x'));
    postos.edit();
    GravaGrade(cheias, postos);
    postos.post();
    EXPECT_EQ(coluna("Gas"), QString(10, QLatin1Char('9')));
    EXPECT_EQ(coluna("DistGas"), QString(40, QLatin1Char('x')));
}

TEST(GradeLayout, WidthsTitlesAndDescriptionVariant)
{
    EXPECT_EQ(LargurasGrade("GO"), (std::array<int, 3>{327, 55, 180}));
    for (const char* outro : {"SP", "", "go", "DF"})
        EXPECT_EQ(LargurasGrade(outro), (std::array<int, 3>{220, 55, 287})) << outro;
    EXPECT_EQ(TitulosGrade(), (QStringList{"Combustível", "Capacid.", "Distribuidor"}));

    EXPECT_TRUE(DescricoesAntigas(QDate(2009, 12, 31)));
    EXPECT_TRUE(DescricoesAntigas(QDate(2010, 1, 1)));
    EXPECT_FALSE(DescricoesAntigas(QDate(2010, 1, 2)));

    EXPECT_EQ(EstadosBrasileiros().size(), 27);
    EXPECT_EQ(EstadosBrasileiros().indexOf("GO"), 8);
    EXPECT_EQ(EstadosBrasileiros().last(), "TO");

    EXPECT_TRUE(CapacidadeDigitavel("015000"));
    EXPECT_TRUE(CapacidadeDigitavel(""));
    for (const char* t : {"15.000", "1a", " 1", "-1", "١"})
        EXPECT_FALSE(CapacidadeDigitavel(QString::fromUtf8(t))) << t;
}

// The questions on leaving the tax-number edits. Every exit inverts Testa,
// whether it asked or not.
TEST(ChecagemDocumentos, QuestionsFollowTestaAndCancela)
{
    const QString cnpjValido = QStringLiteral("11.222.333/0001-81");
    const QString cnpjInvalido = QStringLiteral("11.222.333/0001-82");
    const QString cnpjVazio = QStringLiteral("../-"); // a masked edit without digits
    const QString cpfVazio = QStringLiteral("..-");
    const QString perguntaCNPJ = QStringLiteral("CNPJ inválido! Deseja continuar?");
    const QString perguntaCPF = QStringLiteral("CPF inválido! Deseja continuar?");

    {
        ChecagemDocumentos c; // leaving CNPJ without having entered it asks nothing
        EXPECT_EQ(c.saiCNPJ(cnpjInvalido), "");
        EXPECT_TRUE(c.Testa);
    }
    {
        ChecagemDocumentos c;
        c.entraCNPJ();
        EXPECT_EQ(c.saiCNPJ(cnpjValido), "");
        c.entraCNPJ();
        EXPECT_EQ(c.saiCNPJ(cnpjInvalido), perguntaCNPJ);
        c.entraCNPJ();
        EXPECT_EQ(c.saiCNPJ(cnpjVazio), perguntaCNPJ); // an empty CNPJ is no CNPJ
        EXPECT_FALSE(c.Testa);
    }
    {
        ChecagemDocumentos c;
        c.entraCNPJ();
        c.Cancela = true;
        EXPECT_EQ(c.saiCNPJ(cnpjInvalido), "");
    }
    {
        // From CNPJ through CPF, E-mail, Contabilista, C.R.C.: the armed flag
        // alternates, so the CPF is checked on leaving E-mail and C.R.C.
        ChecagemDocumentos c;
        c.entraCNPJ();
        EXPECT_EQ(c.saiCNPJ(cnpjValido), "");
        const QString cpfRuim = QStringLiteral("123.456.789-00");
        EXPECT_EQ(c.saiCPF(cpfRuim, cpfRuim), "");          // CPF
        EXPECT_EQ(c.saiCPF(cpfRuim, cpfRuim), perguntaCPF); // E-mail
        EXPECT_EQ(c.saiCPF(cpfRuim, cpfRuim), "");          // Contabilista
        EXPECT_EQ(c.saiCPF(cpfRuim, cpfRuim), perguntaCPF); // C.R.C.
    }
    {
        ChecagemDocumentos c;
        c.Testa = true;
        EXPECT_EQ(c.saiCPF(QStringLiteral("529.982.247-25"), QStringLiteral("529.982.247-25")), "");
        c.Testa = true;
        // The row's value counts: an edit without digits stores nothing, which passes.
        EXPECT_EQ(c.saiCPF(cpfVazio, QString()), "");
        c.Testa = true;
        EXPECT_EQ(c.saiCPF(QString(), QStringLiteral("123")), "");
    }
}
