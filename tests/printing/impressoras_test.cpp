// Raw printing of the dot-matrix book through a print service the test runs
// itself, and the choice of the printing mode by the printer's name.

#include "printing/CenarioLivro.h"
#include "printing/CupsPrivado.h"

#include "core/Messages.h"
#include "printing/Impressoras.h"
#include "printing/LivroMatricial.h"
#include "sql/Dataset.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    // A missing file reads as empty, so the polling below keeps waiting until cupsd writes it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ModoDaImpressora, TheFirstWordOfTheTableFoundInTheName)
{
    // Each printer name paired with the printing mode expected from it.
    const std::pair<const char*, ModoImpressora> casos[] = {
        {"EPSON_LX-300", ModoImpressora::Epson},       {"Epson-Stylus-C45", ModoImpressora::Grafico},
        {"HP_LaserJet_1020", ModoImpressora::Grafico}, {"OKIDATA_ML320", ModoImpressora::Epson},
        {"Generico_Texto", ModoImpressora::Epson},     {"rima-xt180", ModoImpressora::Rima},
        {"Kyocera_PCL6", ModoImpressora::Pcl},         {"Bematech_MP4200", ModoImpressora::Bobina},
        {"Matricial_da_Loja", ModoImpressora::Epson},  {"Brother_USB", ModoImpressora::Grafico},
    };
    for (const auto& [nome, modo] : casos)
        EXPECT_EQ(ModoDaImpressora(QLatin1String(nome)), modo) << nome;
    // Rima mode prints as text; Pcl does not.
    EXPECT_TRUE(ImprimeEmTexto(ModoImpressora::Rima));
    EXPECT_FALSE(ImprimeEmTexto(ModoImpressora::Pcl));
}

TEST(Impressoras, WithoutAPrintServiceThereAreNoPrintersAndNoJob)
{
    QTemporaryDir vazio;
    // A socket path in an empty folder, so no server answers.
    const QString servidor = QDir(vazio.path()).filePath(QStringLiteral("nada.sock"));
    EXPECT_TRUE(ListaImpressoras(servidor).isEmpty());
    EXPECT_THROW(TrabalhoBruto(QStringLiteral("EPSON_LX300"), QStringLiteral("R.Z.T."), servidor),
                 ErroImpressao);
}

class ImpressaoBrutaTest : public ::testing::Test
{
protected:
    // One daemon serves the whole suite; SetUp then fails every test with the reason if it did not
    // start.
    static void SetUpTestSuite() { cups = new test::CupsPrivado; }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(cups->erro.isEmpty()) << cups->erro.toStdString(); }

    static test::CupsPrivado* cups;
};

test::CupsPrivado* ImpressaoBrutaTest::cups = nullptr;

TEST_F(ImpressaoBrutaTest, TheJobsBytesAreTheBooksBytes)
{
    const QString fila = QStringLiteral("EPSON_LX300");
    // An empty string means lpadmin succeeded.
    ASSERT_EQ(cups->adicionaFila(fila), QString());
    const QList<Impressora> impressoras = ListaImpressoras(cups->socket());
    ASSERT_EQ(impressoras.size(), 1);
    EXPECT_EQ(impressoras[0].nome, fila);

    test::BancoDoLivro b;
    test::CenarioLivro cenario(b.banco);
    auto livro = PreparaLivro(
        *b.dm, b.tb,
        test::SelecaoDoPosto(cenario.posto, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")));
    ASSERT_TRUE(livro);
    LivroMatricial m(*livro, *b.dm);
    QByteArray esperado;
    // The bytes the print job must deliver unchanged.
    EscreveEscP(m, [&esperado](const QByteArray& b) { esperado += b; });

    int paginas = 0;
    ASSERT_TRUE(ImprimeEscP(
        m, fila, [&paginas](int feitas, int) { return (paginas = feitas), true; }, cups->socket()));
    EXPECT_EQ(paginas, 7);
    const QString saida = cups->arquivoDaFila(fila);
    // cupsd writes the job after ImprimeEscP returns, so the test polls until the file is at least
    // the expected size.
    const bool chegou = test::CupsPrivado::espera([&] { return conteudo(saida).size() >= esperado.size(); });
    ASSERT_TRUE(chegou) << "o trabalho não chegou ao arquivo " << saida.toStdString() << "\n"
                        << cups->registro().toStdString();
    EXPECT_EQ(conteudo(saida), esperado);
}

TEST_F(ImpressaoBrutaTest, AQueueThatDoesNotExistIsAClearError)
{
    try {
        // Opening a job on an unknown queue must throw before anything is sent.
        TrabalhoBruto t(QStringLiteral("NaoExiste"), QStringLiteral("R.Z.T."), cups->socket());
        FAIL() << "sem erro";
    } catch (const ErroImpressao& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("A impressora NaoExiste não foi encontrada no serviço de impressão")))
            << e.what();
    }
}

} // namespace
