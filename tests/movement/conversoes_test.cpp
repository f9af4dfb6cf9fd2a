/*
 * Tests the text conversions behind the movement figures. FormataInteiro rounds halves away from
 * zero. FormataDuasCasas and FormataDecimais round through the value's decimal text. TextoMoeda
 * and FormataPreco print Currency values held in ten-thousandths. TextoGeral prints 15 significant
 * digits with a decimal comma and E notation, and LeNumero reads it back to the same double.
 */
#include "movement/Conversoes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

// An input double and the exact text expected for it.
struct CasoFormato
{
    double valor;
    const char* texto;
};

Currency moeda(std::int64_t decimosDeMilesimo)
{
    // Raw ten-thousandths, so 54990 is 5,499.
    return Currency::fromRaw(decimosDeMilesimo);
}

} // namespace

TEST(Conversoes, FormatoInteiroArredondaMetadesParaLonge)
{
    // Halves round away from zero in both directions, and anything that rounds to zero prints as 0
    // with no sign.
    const CasoFormato casos[] = {
        {230, "230"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.5, "1"},
        {9.5, "10"},
        {999.5, "1000"},
        {100.49, "100"},
        {0.4, "0"},
        {-0.4, "0"},
        {-0.0, "0"},
        {0.49999999999999994, "0"},
        // Sales computed from meters with decimals round as the double
        // difference says: 0.49999999999999994 and 250.50000000000003.
        {0.7 - 0.2, "0"},
        {350.6 - 100.1, "251"},
        {123456789.5, "123456790"},
        {-1234567.5, "-1234568"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataInteiro(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

TEST(Conversoes, DuasCasasPeloTextoDecimal)
{
    // Rounding starts from the value's shortest decimal text rather than its binary value. A
    // result that rounds to zero loses its minus sign.
    const CasoFormato casos[] = {
        {2.675, "2,68"},                      // stored just below, reads as 2.675
        {1.005, "1,01"},                      // likewise
        {std::nextafter(2.675, 0.0), "2,67"}, // the double just below, 2.6749999999999994
        {-1.005, "-1,01"},
        {0.995, "1,00"},
        {1264.77, "1264,77"},
        {0, "0,00"},
        {-0.001, "0,00"},
        {1e-7, "0,00"},
        {99999.995, "100000,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataDuasCasas(c.valor), QString::fromLatin1(c.texto)) << c.valor;

    // Same rounding with a chosen number of decimals: 1.23456 becomes 1,2346.
    EXPECT_EQ(FormataDecimais(1.23456, 4), QStringLiteral("1,2346"));
    EXPECT_EQ(FormataDecimais(-0.00004, 4), QStringLiteral("0,0000"));

    const struct
    {
        std::int64_t bruto;
        const char* texto;
    } moedas[] = {
        {33450, "3,35"}, {-33450, "-3,35"}, {33449, "3,34"},
        {0, "0,00"},     {-49, "0,00"},     {12647700, "1264,77"},
    };
    for (const auto& c : moedas)
        EXPECT_EQ(FormataDuasCasas(moeda(c.bruto)), QString::fromLatin1(c.texto)) << c.bruto;
}

TEST(Conversoes, TextoDeMoedaEDePreco)
{
    // Prints at most four decimals, dropping trailing zeros and the comma when whole.
    EXPECT_EQ(TextoMoeda(moeda(27705000)), QStringLiteral("2770,5"));
    EXPECT_EQ(TextoMoeda(moeda(10000000)), QStringLiteral("1000"));
    EXPECT_EQ(TextoMoeda(moeda(-1)), QStringLiteral("-0,0001"));
    EXPECT_EQ(TextoMoeda(moeda(12345678901)), QStringLiteral("1234567,8901"));
    EXPECT_EQ(TextoMoeda(moeda(0)), QStringLiteral("0"));

    // Always four decimals, with dot thousands separators and the sign in front.
    EXPECT_EQ(FormataPreco(moeda(54990)), QStringLiteral("5,4990"));
    EXPECT_EQ(FormataPreco(moeda(12340000)), QStringLiteral("1.234,0000"));
    EXPECT_EQ(FormataPreco(moeda(12345675000)), QStringLiteral("1.234.567,5000"));
    EXPECT_EQ(FormataPreco(moeda(0)), QStringLiteral("0,0000"));
    EXPECT_EQ(FormataPreco(moeda(-123456)), QStringLiteral("-12,3456"));
}

TEST(Conversoes, TextoGeralCom15Digitos)
{
    // Past 15 significant digits, 999999999999999.9 rounds up to 1E15 and switches to exponent
    // form. Values below 0,0001 use exponents too, as 1E-5 does.
    const CasoFormato casos[] = {
        {0.1 + 0.2, "0,3"},
        {2770.5, "2770,5"},
        {3000.5, "3000,5"},
        {-10, "-10"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-2.0 / 3, "-0,666666666666667"},
        {1234.5678, "1234,5678"},
        {123456789012345.6, "123456789012346"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00012, "0,00012"},
        {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {-2.5e-6, "-2,5E-6"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoGeral(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

TEST(Conversoes, TextoGeralVoltaAoMesmoNumero)
{
    const double valores[] = {2770.5, -10, 0.3, 123456.789, 1e-5, 1.5e20, 42, 5.499, 999999999999999};
    for (double x : valores) {
        // TextoGeral must keep enough digits for LeNumero to return exactly the same double.
        const auto lido = LeNumero(TextoGeral(x));
        ASSERT_TRUE(lido.has_value()) << x;
        EXPECT_EQ(*lido, x);
    }
}
