/*
 * Gives the maker's contact details from section [Contato]. An absent or empty setting falls back
 * to a built-in value, except the customer name, which has no fallback. calculadora prefers the
 * program set in [Programas] and otherwise takes the first known desktop calculator the launcher
 * finds.
 */
#include "core/Contato.h"

#include "core/Launcher.h"
#include "core/Settings.h"

namespace rzt {

namespace {
QString setting(const char* key, const char* fallback)
{
    const QString v = Settings::read(QStringLiteral("Contato"), QString::fromLatin1(key));
    // An empty setting is treated like an absent one, so the settings file cannot blank out these
    // values.
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}
} // namespace

QString Contato::empresa() { return setting("Empresa", "Veltrano Sistemas"); }
QString Contato::site() { return setting("Site", "https://www.veltrano.com.br"); }
QString Contato::email() { return setting("Email", "contato@veltrano.com.br"); }
QString Contato::chat() { return setting("Chat", "https://www.veltrano.com.br/chatveltrano/chat.php"); }
QString Contato::telefones() { return setting("Telefones", "(62) 3000-0000 / (62) 3000-0001"); }
QString Contato::suporte() { return setting("Suporte", "suporte@veltrano.com.br"); }
// This is read with no fallback, so the result is empty when the setting is absent.
QString Contato::cliente() { return Settings::read(QStringLiteral("Contato"), QStringLiteral("Cliente")); }

QString calculadora()
{
    const QString configured = Settings::read(QStringLiteral("Programas"), QStringLiteral("Calculadora"));
    if (!configured.isEmpty())
        return configured;
    // The order is the order of preference, and the search stops at the first program found.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString found = launcher().findProgram(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace rzt
