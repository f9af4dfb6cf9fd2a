#pragma once

// Scrambling of the credentials kept in the settings file.

#include <QString>

namespace rzt {

// Scrambles (and, applied again, unscrambles) a credential: the text is
// taken in the Windows-1252 code page, cut to 255 bytes, and each byte is
// XORed with a fixed constant. Characters the code page lacks become "?".
QString Embaralha(const QString& texto);
QString Desembaralha(const QString& texto);

// Scrambled text may hold line breaks and control characters, so it goes to
// the settings file as "hex:" followed by the hex digits of its Windows-1252
// bytes. Reading accepts that form and, for files written before it, any
// other value as the scrambled text itself.
QString ParaConfiguracao(const QString& embaralhado);
QString DaConfiguracao(const QString& gravado);

} // namespace rzt
