#pragma once

// The proxy of section [Proxy] of the settings file: server, port, user name
// and password. The password is a secret: it goes to the desktop keyring, and
// only where no keyring answers is it kept scrambled in the settings file.

#include <QString>

namespace rzt {

struct ConfiguracaoProxy
{
    QString servidor;
    QString porta; // as typed; empty means 0
    QString usuario;
    QString senha;
};

// Reads the four values (user name and password in the clear).
ConfiguracaoProxy LeConfiguracaoProxy();

// A port is empty or a whole number from 1 to 65535.
bool PortaValida(const QString& porta);
// The port as a number; 0 when empty or not a valid port, so that a settings
// file edited by hand cannot stop the program from starting.
int PortaDoProxy(const QString& porta);

enum class ResultadoParametros { Gravado, GravadoSemChaveiro, PortaInvalida };

// Writes server, port, user name and password, in that order. A port that is
// not valid is refused and nothing is written. The first time in a run that
// no keyring takes the password, the user is told it went scrambled to the
// settings file.
ResultadoParametros SalvaParametros(const ConfiguracaoProxy& proxy);

// The keyring entry of the proxy password, one per settings file.
QString ChaveSenhaProxy();

// Makes the next fallback to the settings file tell the user again (tests).
void ReiniciaAvisoSemChaveiro();

} // namespace rzt
