/*
 * Checks three things: the reading of numbers written the Brazilian way, with dots grouping
 * thousands and a comma before the decimals; the check that edit fields run on each partial text
 * while it is typed; and Currency's refusal to wrap around its 64-bit range. Currency keeps
 * ten-thousandths as an integer, so parsed amounts, limits and products are compared through
 * raw().
 */
#include "core/Currency.h"
#include "core/Numeros.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rzt;

TEST(Numeros, LeituraDeTextosNumericos)
{
    const struct
    {
        const char* texto;
        double valor;
    } validos[] = {
        {"2770,5", 2770.5}, {" 230 ", 230},         {"-10", -10},       {"+3", 3},
        {",5", 0.5},        {"-,5", -0.5},          {"5,", 5},          {"1.234,5", 1234.5},
        {"1.500", 1500},    {"1.234.567", 1234567}, {"1,5E-7", 1.5e-7}, {"1E15", 1e15},
        {"2e+3", 2000},     {"0,3", 0.3},           {"-0", 0},          {"007", 7},
    };
    for (const auto& c : validos) {
        const auto v = LeNumero(QString::fromLatin1(c.texto));
        ASSERT_TRUE(v.has_value()) << c.texto;
        EXPECT_EQ(*v, c.valor) << c.texto;
    }

    // A dot counts only as a separator before exactly three digits, so 1.5 and 1234.567 fail. An
    // exponent needs digits and a result within double range, so 1E400 fails.
    const char* invalidos[] = {"",      "  ",   "abc", "1.5", "12.34", "1234.567", ".5",
                               "1,2,3", "1e",   "1E+", "--1", "1 2",   "1.234.56", "1,5.0",
                               "1E400", "R$ 5", "+-1", "1.",  ",",     "-",        "1,5 kg"};
    for (const char* t : invalidos)
        EXPECT_FALSE(LeNumero(QString::fromLatin1(t)).has_value()) << t;

    // 5,4990 holds 54990 ten-thousandths and -760 holds -7600000. 1E16 reads as a number but lies
    // beyond the currency range, so LeMoeda gives nothing.
    EXPECT_EQ(LeMoeda(u"5,4990")->raw(), 54990);
    EXPECT_EQ(LeMoeda(u"-760")->raw(), -7600000);
    EXPECT_FALSE(LeMoeda(u"1E16").has_value());
    EXPECT_FALSE(LeMoeda(u"x").has_value());

    // ConverteNumero throws ErroConversao carrying the rejected text and a message that quotes it.
    // ConverteMoeda throws ErroFaixaMoeda when the text is a number out of range.
    try {
        ConverteNumero(u"12a");
        FAIL() << "12a foi aceito";
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("12a"));
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("'12a'")));
    }
    EXPECT_THROW(ConverteMoeda(u""), ErroConversao);
    EXPECT_THROW(ConverteMoeda(u"1E16"), ErroFaixaMoeda);
}

TEST(Numeros, DigitacaoNasEdicoes)
{
    using E = EstadoDigitacao;
    const RegraNumero livre;
    // The first field forbids decimals, as 12,5 fails under inteiro. The second caps the decimal
    // places, as 5,49901 fails under preco.
    const RegraNumero inteiro{true, -1};
    const RegraNumero preco{false, 4};
    // Incompleto marks a prefix that more typing can still turn into a number, and Invalido marks
    // one that nothing can save. While typing, spaces, a plus sign and exponents are refused even
    // though LeNumero accepts them.
    const struct
    {
        const char* texto;
        const RegraNumero& regra;
        E estado;
    } casos[] = {
        {"", livre, E::Valido},
        {"1.500", livre, E::Valido},
        {"1.234.567,25", livre, E::Valido},
        {"-12,5", livre, E::Valido},
        {"5,", livre, E::Valido},
        {",5", livre, E::Valido},
        // On the way to a number: a sign, an open group, a lone comma.
        {"-", livre, E::Incompleto},
        {"1.", livre, E::Incompleto},
        {"1.5", livre, E::Incompleto},
        {"1.23", livre, E::Incompleto},
        {",", livre, E::Incompleto},
        // Never a number, whatever comes next.
        {"1,2,3", livre, E::Invalido},
        {"1.2345", livre, E::Invalido},
        {"1234.5", livre, E::Invalido},
        {"1.23,5", livre, E::Invalido},
        {"1..2", livre, E::Invalido},
        {".5", livre, E::Invalido},
        {"1,5.0", livre, E::Invalido},
        {"12a", livre, E::Invalido},
        {"1E5", livre, E::Invalido},
        {" 5", livre, E::Invalido},
        {"+5", livre, E::Invalido},
        {"--5", livre, E::Invalido},
        // Whole numbers, prices of four decimals.
        {"1.234", inteiro, E::Valido},
        {"12,5", inteiro, E::Invalido},
        {"5,4990", preco, E::Valido},
        {"5,49901", preco, E::Invalido},
        // The currency range: 922.337.203.685.477,5807.
        {"922337203685477", livre, E::Valido},
        {"-922.337.203.685.477,5", livre, E::Valido},
        {"922337203685478", livre, E::Invalido},
        {"99999999999999999999", livre, E::Invalido},
        {"922.337.203.685.48", livre, E::Invalido}, // its least completion is too large
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaDigitacao(QString::fromLatin1(c.texto), c.regra), c.estado) << c.texto;

    // Every text the edits accept as complete reads as a number.
    for (const auto& c : casos) {
        // The empty text is skipped because the edits accept it while LeNumero rejects it.
        if (c.estado == E::Valido && *c.texto) {
            EXPECT_TRUE(LeNumero(QString::fromLatin1(c.texto))) << c.texto;
        }
    }
}

TEST(Currency, ForaDaFaixaLancaEmVezDeDarAVolta)
{
    // As raw values these are the ends of the currency range, 922337203685477.5807 and
    // -922337203685477.5808.
    const Currency maior = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency menor = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    const Currency um = Currency::fromUnits(1);

    // 922337203685477 is the largest whole number of units inside the range, and it converts
    // exactly to that number times 10000.
    EXPECT_EQ(Currency::fromDouble(922337203685477.0).raw(), 9223372036854770000);
    EXPECT_THROW(Currency::fromDouble(1e20), ErroFaixaMoeda);
    EXPECT_THROW(Currency::fromDouble(-1e20), ErroFaixaMoeda);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), ErroFaixaMoeda);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), ErroFaixaMoeda);
    EXPECT_THROW(maior + um, ErroFaixaMoeda);
    EXPECT_THROW(menor - um, ErroFaixaMoeda);
    // The minimum has no positive counterpart in two's complement, so negating it must throw.
    EXPECT_THROW(-menor, ErroFaixaMoeda);
    EXPECT_THROW(Currency::fromUnits(1000000000000000), ErroFaixaMoeda);
    EXPECT_THROW(Currency::fromUnits(5) * 1e15, ErroFaixaMoeda);
    EXPECT_THROW(um * std::nan(""), ErroFaixaMoeda);
    Currency soma = maior;
    EXPECT_THROW(soma += um, ErroFaixaMoeda);
    EXPECT_EQ(soma, maior); // a failed sum leaves the value as it was

    // Within the range nothing changes, down to the last ten-thousandth.
    EXPECT_EQ((maior - um + um), maior);
    // 54990 ten-thousandths times 230 gives exactly 12647700, with no drift from the double
    // factor.
    EXPECT_EQ((Currency::fromRaw(54990) * 230.0).raw(), 12647700);
    EXPECT_EQ(menor.toPlainString(), QStringLiteral("-922337203685477.5808"));
    // -922337203685477.5 lies just inside the lower end and 922337203685478 just beyond the upper
    // one; NaN never fits.
    EXPECT_TRUE(Currency::cabe(-922337203685477.5));
    EXPECT_FALSE(Currency::cabe(922337203685478.0));
    EXPECT_FALSE(Currency::cabe(std::nan("")));
}
