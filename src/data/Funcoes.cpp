/*
 * Text helpers: numbers written as Portuguese words in capitals, CNPJ and CPF check digits, digit
 * and punctuation filters, Windows-1252 conversion both ways, and credential scrambling with its
 * stored form. Extenso writes millions, thousands and units in turn through escreveGrupo and
 * acrescenta. Scrambling converts the text to 1252 bytes, XORs alternate bytes with two constants
 * and converts back. ParaConfiguracao stores the scrambled text as "hex:" plus the hex of its 1252
 * bytes, and DaConfiguracao reverses that, passing through any text without a valid hex form.
 */
#include "data/Funcoes.h"

#include <optional>

#include <algorithm>
#include <array>
#include <cmath>

namespace rzt {

namespace {

const std::array<const char*, 10> kUnidades = {"",      "UM",   "DOIS", "TRES", "QUATRO",
                                               "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const std::array<const char*, 10> kDezADezenove = {"DEZ",    "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                                   "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
// Slots 0 and 1 are empty because 10 to 19 come from kDezADezenove.
const std::array<const char*, 10> kDezenas = {"",          "",         "VINTE",   "TRINTA",  "QUARENTA",
                                              "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const std::array<const char*, 10> kCentenas = {
    "",           "CENTO",     "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
    "QUINHENTOS", "SEICENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// The separator is a single blank before the first word and " E " before
// every later one, also right after a group word; the book terms print the
// resulting double blanks as they are.
void acrescenta(QString& resultado, const char* palavra)
{
    // Trace of Extenso(1001): the thousands group gives " UM", then " MIL " is appended, and the
    // units group adds " E UM", giving " UM MIL  E UM".
    resultado += resultado.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" E ");
    resultado += QLatin1String(palavra);
}

void escreveGrupo(QString& resultado, int n)
{
    if (n >= 100) {
        // Exactly 100 is "CEM", while 101 to 199 start with "CENTO": 115 gives " CENTO E QUINZE".
        acrescenta(resultado, n == 100 ? "CEM" : kCentenas[n / 100]);
        n %= 100;
    }
    if (n >= 10) {
        // 10 to 19 are one word, and units are cleared; from 20 on, the tens word comes before the
        // units word, so 42 gives " QUARENTA E DOIS".
        if (n >= 20) {
            acrescenta(resultado, kDezenas[n / 10]);
            n %= 10;
        } else {
            acrescenta(resultado, kDezADezenove[n - 10]);
            n = 0;
        }
    }
    if (n >= 1) acrescenta(resultado, kUnidades[n]);
}

QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

// Modulo-11 check digit over the first weights.size() digits.
template <std::size_t N> QChar digitoVerificador(const QString& d, const std::array<int, N>& pesos)
{
    int soma = 0;
    // d must hold at least N digits; the callers pass exactly N.
    for (std::size_t i = 0; i < N; ++i)
        soma += (d[int(i)].unicode() - '0') * pesos[i];
    int dv = 11 - soma % 11;
    // Remainders 0 and 1 give 11 and 10, which both become 0.
    if (dv >= 10) dv = 0;
    return QChar(char16_t('0' + dv));
}

// Windows-1252 assigns 0x80-0x9F to typographic characters; the five bytes
// it leaves free keep the control character of the same number.
constexpr std::array<char16_t, 32> k1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> byte1252(char16_t c)
{
    // Characters below 0x80 and from 0xA0 to 0xFF keep their own number as the byte; any other
    // character is searched in the table, and anything else has no byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (std::size_t i = 0; i < k1252Alto.size(); ++i)
        if (k1252Alto[i] == c) return char(0x80 + i);
    return std::nullopt;
}

// The two constants of the credential scrambling: odd bytes (1st, 3rd, ...)
// with the first, even bytes with the second. Changing them would make the
// credentials already stored in settings files unreadable.
constexpr unsigned char kChaveImpar = 0x5A;
constexpr unsigned char kChavePar = 0xA5;
constexpr int kMaxBytesCredencial = 255;

const QString kMarcaHex = QStringLiteral("hex:");

} // namespace

QString Extenso(double valor)
{
    // !(valor >= 0) rejects negatives and NaN; values of 1e9 and above also return empty, and any
    // fraction is dropped.
    if (!(valor >= 0) || valor >= 1e9) return {};
    double x = std::floor(valor);
    QString resultado;
    for (double divisor : {1e6, 1e3, 1.0}) {
        const double inteiro = std::floor(x / divisor);
        // A zero group writes nothing, so 2000000 gives only " DOIS MILHOES ".
        if (x >= divisor) {
            const int n = int(inteiro);
            escreveGrupo(resultado, n);
            if (divisor == 1e6)
                resultado += n == 1 ? QStringLiteral(" MILHAO ") : QStringLiteral(" MILHOES ");
            else if (divisor == 1e3)
                resultado += QStringLiteral(" MIL ");
        }
        x -= inteiro * divisor;
    }
    return resultado;
}

bool ValidaCNPJ(const QString& texto)
{
    const QString d = digitos(texto);
    // Exactly 14 digits after filtering; unlike ValidaCPF, an empty text fails.
    if (d.size() != 14) return false;
    QString calculado = d.left(12);
    calculado += digitoVerificador(calculado, std::array{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    calculado += digitoVerificador(calculado, std::array{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    // Both check digits are recomputed from the first 12 and compared with the whole digit string.
    return calculado == d;
}

bool ValidaCPF(const QString& texto)
{
    const QString d = digitos(texto);
    // An empty CPF counts as valid.
    if (d.isEmpty()) return true;
    if (d.size() != 11) return false;
    QString calculado = d.left(9);
    calculado += digitoVerificador(calculado, std::array{10, 9, 8, 7, 6, 5, 4, 3, 2});
    calculado += digitoVerificador(calculado, std::array{11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return calculado == d;
}

QString TiraPontuacao(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!QStringLiteral(".,/\\-").contains(c)) r += c;
    return r;
}

QString SoNumeros(const QString& texto)
{
    return digitos(texto);
}

QString SoNumerosOuZero(const QString& texto)
{
    const QString d = digitos(texto);
    // "abc" gives "0".
    return d.isEmpty() ? QStringLiteral("0") : d;
}

QByteArray ParaWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A character outside the basic plane is one unknown character, not two.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
        bytes += byte1252(c.unicode()).value_or('?');
    }
    return bytes;
}

std::optional<QByteArray> ParaWindows1252Exato(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const auto b = byte1252(c.unicode());
        // Fails on the first character with no byte, instead of writing '?'.
        if (!b) return std::nullopt;
        bytes += *b;
    }
    return bytes;
}

QString DeWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Every byte maps to exactly one character, so decoding never fails.
        texto += QChar(u >= 0x80 && u < 0xA0 ? k1252Alto[u - 0x80] : char16_t(u));
    }
    return texto;
}

QString Embaralha(const QString& texto)
{
    // Text beyond 255 bytes is cut before scrambling. Index 0, the 1st byte, uses kChaveImpar.
    QByteArray bytes = ParaWindows1252(texto).left(kMaxBytesCredencial);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes[i]) ^ (i % 2 == 0 ? kChaveImpar : kChavePar));
    return DeWindows1252(bytes);
}

QString Desembaralha(const QString& texto)
{
    // XOR with the same key at the same position restores the original byte.
    return Embaralha(texto);
}

QString ParaConfiguracao(const QString& embaralhado)
{
    // A scrambled text "AB" (bytes 41 42) is stored as "hex:4142".
    return kMarcaHex + QString::fromLatin1(ParaWindows1252(embaralhado).toHex());
}

QString DaConfiguracao(const QString& gravado)
{
    // Values stored without the prefix are returned unchanged.
    if (!gravado.startsWith(kMarcaHex)) return gravado;
    const QString hex = gravado.mid(kMarcaHex.size());
    const bool hexValido = hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(), [](QChar c) {
                               const char16_t u = c.toLower().unicode();
                               return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
                           });
    // Requires an even length of hex digits in either case, otherwise the stored text is returned
    // as is; "hex:" alone decodes to an empty string.
    if (!hexValido) return gravado;
    return DeWindows1252(QByteArray::fromHex(hex.toLatin1()));
}

} // namespace rzt
