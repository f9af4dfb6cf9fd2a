// The dot-matrix page: where a text lands, how a line with condensed and
// covered texts is composed, and the ESC/P bytes of a page.

#include "printing/CenarioLivro.h"

#include "printing/EscP.h"
#include "printing/PaginaMatricial.h"

#include <gtest/gtest.h>

namespace rzt {
// Stretches as text in the failures.
inline void PrintTo(const Trecho& t, std::ostream* os)
{
    *os << t.meiaColuna << ':' << NomeEstilo(t.estilo).toStdString() << ':' << '"' << t.texto.toStdString()
        << '"';
}
} // namespace rzt

using namespace rzt;

namespace {

TEST(PaginaMatricial, ThreePlacements)
{
    struct Caso
    {
        const char* como;
        int coluna;
        const char* texto;
        int esperada;
    } casos[] = {
        {"em", 65, "Folha: 2", 65},
        {"direita", 79, "5000", 75},           // last character in 78
        {"direita", 3, "12345", 1},            // never left of column 1
        {"centro", 40, "ZERTANDEL (RZT)", 33}, // odd length: middle character in 40
        {"centro", 40, "ABCD", 38},
        {"centro", 2, "ABCDEFGH", 1},
    };
    for (const Caso& c : casos) {
        PaginaMatricial p;
        const QString t = QLatin1String(c.texto);
        if (QLatin1String(c.como) == QLatin1String("em"))
            p.imprime(1, c.coluna, EstiloTexto::Normal, t);
        else if (QLatin1String(c.como) == QLatin1String("direita"))
            p.imprimeDireita(1, c.coluna, t);
        else
            p.imprimeCentro(1, c.coluna, EstiloTexto::Normal, t);
        ASSERT_EQ(p.textos().size(), 1u);
        EXPECT_EQ(p.textos()[0].coluna, c.esperada) << c.como << " " << c.texto;
    }
    PaginaMatricial vazia;
    vazia.imprime(1, 1, EstiloTexto::Normal, QString());
    vazia.imprimeDireita(1, 10, QString());
    EXPECT_TRUE(vazia.textos().empty());
}

TEST(PaginaMatricial, AccentsArePrintedAsPlainLetters)
{
    EXPECT_EQ(Translitera(QStringLiteral("Goiânia, Óleo Combustível: AÇÃO nº 5ª\tx€")),
              QStringLiteral("Goiania, Oleo Combustivel: ACAO no 5a x?"));
    PaginaMatricial p;
    p.imprime(2, 1, EstiloTexto::Normal, QStringLiteral("Observação\r\nsegunda"));
    EXPECT_EQ(p.textos()[0].texto, QStringLiteral("Observacao  segunda"));
}

TEST(PaginaMatricial, LaterTextsCoverEarlierOnesAndCondensedTakesHalfAColumn)
{
    PaginaMatricial p;
    p.imprime(1, 1, EstiloTexto::Normal, QStringLiteral("|123456789|"));
    p.imprime(1, 3, EstiloTexto::Condensado, QStringLiteral("abc")); // column 3 and the left half of 4
    p.imprime(1, 8, EstiloTexto::Negrito, QStringLiteral("XY"));
    const std::vector<Trecho> linha = ComponeLinha(p, 1);
    const std::vector<Trecho> esperado{
        {0, EstiloTexto::Normal, QStringLiteral("|1")},
        {4, EstiloTexto::Condensado, QStringLiteral("abc ")}, // half of "3" is left
        {8, EstiloTexto::Normal, QStringLiteral("456")},
        {14, EstiloTexto::Negrito, QStringLiteral("XY")},
        {18, EstiloTexto::Normal, QStringLiteral("9|")}};
    EXPECT_EQ(linha, esperado);
    EXPECT_EQ(TextoDaLinha(linha), QStringLiteral("|1abc 456XY9|"));
}

TEST(PaginaMatricial, NothingIsPrintedPastColumn80AndTrailingBlanksAreDropped)
{
    PaginaMatricial p;
    p.imprime(3, 78, EstiloTexto::Normal, QStringLiteral("abcdef"));
    p.imprime(4, 1, EstiloTexto::Normal, QStringLiteral("x   "));
    p.imprime(5, 80, EstiloTexto::Condensado, QStringLiteral("123"));
    const QStringList linhas = TextoDaPagina(p);
    ASSERT_EQ(linhas.size(), 66);
    EXPECT_EQ(linhas[2], QString(77, QLatin1Char(' ')) + QStringLiteral("abc"));
    EXPECT_EQ(linhas[3], QStringLiteral("x"));
    EXPECT_EQ(linhas[4], QString(79, QLatin1Char(' ')) + QStringLiteral("12"));
    EXPECT_EQ(linhas[0], QString());
}

TEST(EscP, TheBytesOfOnePage)
{
    PaginaMatricial p;
    p.imprimeCentro(1, 5, EstiloTexto::Negrito, QStringLiteral("AB"));
    p.imprime(3, 1, EstiloTexto::Normal, QStringLiteral("|x|"));
    p.imprime(3, 2, EstiloTexto::Condensado, QStringLiteral("Ção"));
    p.imprime(3, 5, EstiloTexto::Normal, QStringLiteral("Z"));
    QByteArray esperado;
    esperado += QByteArray("   "); // "AB" centred on 5 starts in 4
    esperado += QByteArray("\x1b"
                           "E") +
                "AB" +
                QByteArray("\x1b"
                           "F") +
                "\r\n";
    esperado += "\r\n"; // row 2 is empty
    // The right half of the bar in column 3 is left: a condensed blank keeps "Z" in column 5.
    esperado += "|" +
                QByteArray("\x1b"
                           "M"
                           "\x1b"
                           "\x0f") +
                "Cao " +
                QByteArray("\x12\x1b"
                           "P") +
                " Z\r\n";
    esperado += "\x0c";
    EXPECT_EQ(escp::pagina(p), esperado);
    // Initialise, six lines per inch, 66 lines a page, 10 characters per inch.
    EXPECT_EQ(escp::inicioTrabalho(), QByteArray("\x1b@\x1b"
                                                 "2\x1b"
                                                 "CB\x12\x1bP"));
    EXPECT_EQ(escp::pagina(PaginaMatricial()), QByteArray("\x0c"));
}

} // namespace
