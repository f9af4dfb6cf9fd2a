/*
 * Checks a group of text helpers against tables of cases: numbers written out in Portuguese words,
 * the check digits of CNPJ and CPF numbers, filters that strip punctuation or keep digits,
 * conversion to and from the Windows-1252 code page, and the scrambling of stored credentials. The
 * credential tests chain these helpers. A text is scrambled, turned into its configuration form,
 * written and read back through Settings, then unscrambled, so the code-page conversion and the
 * hex marker together must carry every byte through unchanged. Settings points at a temporary file
 * for that test and is reset to an empty path afterwards.
 */
#include "core/Credenciais.h"
#include "core/Digitos.h"
#include "core/Documentos.h"
#include "core/Extenso.h"
#include "core/Windows1252.h"
#include "core/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;

// Every word group starts with a blank and a thousand or million word ends with one, so the joins
// show two blanks. Zero, a billion or more, and negative values give an empty text. Fractions are
// cut off, not rounded, so 7.9 gives SETE.
TEST(Extenso, EscreveOsNumerosComOsBrancosDoTermo)
{
    const struct
    {
        double valor;
        const char* texto;
    } casos[] = {
        {0, ""},
        {7, " SETE"},
        {7.9, " SETE"},
        {15, " QUINZE"},
        {21, " VINTE E UM"},
        {100, " CEM"},
        {101, " CENTO E UM"},
        {110, " CENTO E DEZ"},
        {600, " SEICENTOS"},
        {1000, " UM MIL "},
        {1200, " UM MIL  E DUZENTOS"},
        {2019, " DOIS MIL  E DEZENOVE"},
        {100100, " CEM MIL  E CEM"},
        {1000000, " UM MILHAO "},
        {2000001, " DOIS MILHOES  E UM"},
        {999999999, " NOVECENTOS E NOVENTA E NOVE MILHOES  E NOVECENTOS E NOVENTA E NOVE MIL  E NOVECENTOS E "
                    "NOVENTA E NOVE"},
        {1e9, ""},
        {-3, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Extenso(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

// The empty text and text of punctuation alone pass as a CPF but not as a CNPJ. After punctuation
// is dropped, a CNPJ needs exactly 14 digits and a CPF exactly 11. Swapped check digits fail,
// while numbers of one repeated digit such as all zeros or all ones pass.
TEST(DocumentosFiscais, DigitosVerificadores)
{
    const struct
    {
        const char* texto;
        bool cnpj;
        bool cpf;
    } casos[] = {
        {"", false, true},
        {"--", false, true},
        {"11.222.333/0001-81", true, false},
        {"11222333000181", true, false},
        {"11.222.333/0001-82", false, false},
        {"11.222.333/0001-18", false, false},
        {"12.345.678/0001-95", true, false},
        {"1122233300018", false, false},
        {"112223330001810", false, false},
        {"00.000.000/0000-00", true, false},
        {"111.444.777-35", false, true},
        {"11144477735", false, true},
        {"111.444.777-53", false, false},
        {"529.982.247-25", false, true},
        {"123.456.789-09", false, true},
        {"123.456.789-00", false, false},
        {"111.111.111-11", false, true},
        {"999.999.999-99", false, true},
        {"1114447773", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.texto)), c.cnpj) << c.texto;
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.texto)), c.cpf) << c.texto;
    }
}

TEST(FiltrosDeTexto, PontuacaoEDigitos)
{
    EXPECT_EQ(TiraPontuacao(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    // Only some punctuation goes: dots, slashes, hyphens, commas and backslashes are removed,
    // while spaces, parentheses and underscores stay.
    EXPECT_EQ(TiraPontuacao(QStringLiteral("a,b\\c (d) e_f")), QStringLiteral("abc (d) e_f"));

    const struct
    {
        const char* texto;
        const char* digitos;
        const char* ouZero;
    } casos[] = {
        {"7.8.3.0", "7830", "7830"},
        {"7.10.0.0", "71000", "71000"},
        {"v1 b2", "12", "12"},
        {"", "", "0"},
        {"sem", "", "0"},
    };
    // Where no digit is left, SoNumerosOuZero gives 0 and SoNumeros gives an empty text.
    for (const auto& c : casos) {
        EXPECT_EQ(SoNumeros(QString::fromLatin1(c.texto)), QString::fromLatin1(c.digitos)) << c.texto;
        EXPECT_EQ(SoNumerosOuZero(QString::fromLatin1(c.texto)), QString::fromLatin1(c.ouZero)) << c.texto;
    }
    // Only the ASCII digits count: an Arabic-Indic seven is not a digit here.
    EXPECT_EQ(SoNumeros(QStringLiteral("1\u06672")), QStringLiteral("12"));
}

TEST(Windows1252, TabelaDosBytesAltos)
{
    EXPECT_EQ(ParaWindows1252(QStringLiteral("€ŠŸçÿ")), QByteArray("\x80\x8A\x9F\xE7\xFF"));
    // Characters the code page lacks, including one outside the basic plane,
    // become a single "?" each.
    EXPECT_EQ(ParaWindows1252(QStringLiteral("a中\U0001F600b\u0080")), QByteArray("a??b?"));

    // Every one of the 256 byte values must come back unchanged after decoding and encoding again.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    EXPECT_EQ(ParaWindows1252(DeWindows1252(todos)), todos);
}

TEST(Embaralha, ConstantesFixas)
{
    // The constants are part of every stored credential: "AB" must keep
    // scrambling to 0x41^0x5A, 0x42^0xA5.
    EXPECT_EQ(ParaWindows1252(Embaralha(QStringLiteral("AB"))), QByteArray("\x1B\xE7"));
    EXPECT_EQ(Embaralha(QString()), QString());
}

namespace {

// These texts would break a line-based configuration file if stored raw: line breaks, key, comment
// and section characters, quotes and backslashes, non-ASCII letters, the 255-character maximum,
// and bytes whose scrambled form holds breaks, equals signs and NUL.
QStringList textosDeCredencial()
{
    return {
        QStringLiteral("usuario"),
        QStringLiteral("linha\nquebrada\r\n"),
        QStringLiteral("chave=valor;comentario #x [secao]"),
        QStringLiteral("José da Conceição €‰"),
        QStringLiteral("\"aspas\" e \\barra\\"),
        QString(255, QLatin1Char('z')),
        // Bytes that scramble into line breaks, "=" and NUL.
        DeWindows1252(QByteArray("\x50\xAF\x67\x98\x5A\xA5", 6)),
    };
}

} // namespace

TEST(Embaralha, IdaEVoltaPeloArquivoDeConfiguracao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));

    for (const QString& texto : textosDeCredencial()) {
        const QString embaralhado = Embaralha(texto);
        // Scrambling must change every one of these texts, so no case can pass by storing the
        // plain text.
        EXPECT_NE(embaralhado, texto);
        EXPECT_EQ(Desembaralha(embaralhado), texto);

        Settings::write(QStringLiteral("Proxy"), QStringLiteral("Senha"), ParaConfiguracao(embaralhado));
        const QString lido = Settings::read(QStringLiteral("Proxy"), QStringLiteral("Senha"));
        // The stored form carries the hex: marker, so DaConfiguracao decodes it instead of taking
        // it as an old raw value.
        EXPECT_TRUE(lido.startsWith(QStringLiteral("hex:")));
        EXPECT_EQ(Desembaralha(DaConfiguracao(lido)), texto) << texto.toStdString();
    }
    // Clears the path so later tests do not use this file, which goes away with the temporary
    // folder.
    Settings::setFilePath(QString());
}

TEST(Embaralha, CortaEm255Bytes)
{
    // 200 ASCII letters plus 100 é, each one byte in Windows-1252, make 300 bytes. Only the first
    // 255 characters survive the round trip.
    const QString longo = QString(200, QLatin1Char('a')) + QString(100, QChar(0x00E9));
    EXPECT_EQ(Desembaralha(Embaralha(longo)), longo.left(255));
}

TEST(Embaralha, ValoresAntigosSemMarca)
{
    // A scrambled value without the marker comes back as it is. Only a marker followed by whole
    // hex byte pairs is decoded, and a bare marker decodes to an empty text.
    const QString antigo = Embaralha(QStringLiteral("proxyuser"));
    EXPECT_EQ(DaConfiguracao(antigo), antigo);
    EXPECT_EQ(DaConfiguracao(QString()), QString());
    // A marker not followed by byte pairs in hex is kept as an old raw value.
    EXPECT_EQ(DaConfiguracao(QStringLiteral("hex:abc")), QStringLiteral("hex:abc"));
    EXPECT_EQ(DaConfiguracao(QStringLiteral("hex:zz")), QStringLiteral("hex:zz"));
    EXPECT_EQ(DaConfiguracao(QStringLiteral("hex:")), QString());
}
