// Display formats of the page fields.

#include "pages/FormatoCampo.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

struct CasoNumero
{
    double valor;
    const char* mascara;
    const char* esperado;
};

// In the mask, 0 is a forced digit, # an optional one, "," asks for grouping and "." marks the
// decimals. Output uses a dot for groups and a comma for decimals. Halves round away from zero
// (1234,5 to 1235). 999,999 rounds up into a new group. The sign goes before the currency prefix.
// Literal text such as " L" is kept.
TEST(FormatoCampo, NumberFormats)
{
    const CasoNumero casos[] = {
        {1234.5, "0", "1235"},
        {-1234.5, "0", "-1235"},
        {-0.4, "0", "0"},        // never "-0"
        {2.675, "0.00", "2,68"}, // the digits as typed, not the binary value
        {1234.56, "0.0", "1234,6"},
        {37620.5, "0.0", "37620,5"},
        {0, "0.0", "0,0"},
        {22290.255, "$ ###,###,###,###0.00", "$ 22.290,26"},
        {0.5, "$ ###,###,###,###0.00", "$ 0,50"},
        {-1234567.891, "$ ###,###,###,###0.00", "-$ 1.234.567,89"},
        {999.999, "$ ###,###,###,###0.00", "$ 1.000,00"},
        {5.899, "R$ ###,###,###,###0.0000", "R$ 5,8990"},
        {1234.5, "R$ ###,###,###,###0.0000", "R$ 1.234,5000"},
        {1234567.5, "###,###,###,###0.00", "1.234.567,50"},
        {1.5, "#.##", "1,5"},
        {0.25, "#.##", ",25"},
        {7, "000", "007"},
        {12.5, "0 L", "13 L"},
    };
    // Each failure prints the value and mask that produced it.
    for (const CasoNumero& c : casos)
        EXPECT_EQ(FormataNumero(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara;
}

TEST(FormatoCampo, FieldsByValueNullAndBlankWhenZero)
{
    // The second field of FormatoCampo blanks zero values.
    const FormatoCampo inteiro{formato::kInteiro, false};
    const FormatoCampo inteiroBranco{formato::kInteiro, true};
    const FormatoCampo branco{{}, true};
    struct Caso
    {
        QVariant valor;
        FormatoCampo formato;
        const char* esperado;
    } casos[] = {
        {QVariant(), inteiro, ""},
        {QVariant(0.0), inteiro, "0"},
        {QVariant(0.0), inteiroBranco, ""},
        {QVariant(-0.0), inteiroBranco, ""},
        {QVariant(0.4), inteiroBranco, "0"}, // not zero, only printed as one
        {QVariant(3), inteiroBranco, "3"},
        {QVariant(7150.5), {}, "7150,5"}, // the general text without a format
        {QVariant(0.1 + 0.2), {}, "0,3"},
        {QVariant(QDate(2024, 3, 2)), {}, "02/03/2024"},
        {QVariant(QDateTime(QDate(2024, 3, 2), QTime(0, 0))), {}, "02/03/2024"},
        {QVariant(QDate(2024, 3, 2)),
         {QStringLiteral("dd' de 'MMMM' de 'yyyy"), false},
         "02 de março de 2024"},
        {QVariant(QStringLiteral("000123")), branco, "000123"},
        {QVariant(QStringLiteral("0")), branco, ""},
        {QVariant(QStringLiteral("0,00")), branco, ""},
        {QVariant(QStringLiteral("0")), {}, "0"},
        {QVariant(QStringLiteral("abc")), branco, "abc"},
        {QVariant(QString()), branco, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormataCampo(c.valor, c.formato), QString::fromUtf8(c.esperado))
            << c.valor.toString().toStdString();
    // An empty optional is formatted as an empty string.
    EXPECT_EQ(FormataCampo(std::optional<double>()), QString());
    EXPECT_EQ(FormataCampo(std::optional<double>(24620.5), inteiro), QStringLiteral("24621"));
    EXPECT_EQ(FormataData(QDate()), QString());
}

} // namespace
