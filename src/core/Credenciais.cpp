#include "core/Credenciais.h"

#include "core/Windows1252.h"
#include <algorithm>

namespace rzt {

namespace {

// The two constants of the credential scrambling: odd bytes (1st, 3rd, ...)
// with the first, even bytes with the second. Changing them would make the
// credentials already stored in settings files unreadable.
constexpr unsigned char kChaveImpar = 0x5A;
constexpr unsigned char kChavePar = 0xA5;
constexpr int kMaxBytesCredencial = 255;

const QString kMarcaHex = QStringLiteral("hex:");

} // namespace

QString Embaralha(const QString& texto)
{
    QByteArray bytes = ParaWindows1252(texto).left(kMaxBytesCredencial);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes[i]) ^ (i % 2 == 0 ? kChaveImpar : kChavePar));
    return DeWindows1252(bytes);
}

QString Desembaralha(const QString& texto)
{
    return Embaralha(texto);
}

QString ParaConfiguracao(const QString& embaralhado)
{
    return kMarcaHex + QString::fromLatin1(ParaWindows1252(embaralhado).toHex());
}

QString DaConfiguracao(const QString& gravado)
{
    if (!gravado.startsWith(kMarcaHex)) return gravado;
    const QString hex = gravado.mid(kMarcaHex.size());
    const bool hexValido = hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(), [](QChar c) {
                               const char16_t u = c.toLower().unicode();
                               return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
                           });
    if (!hexValido) return gravado;
    return DeWindows1252(QByteArray::fromHex(hex.toLatin1()));
}

} // namespace rzt
