/*
 * Reads and writes section [Proxy] of the settings file. Server and port are stored as typed, and
 * the user name is scrambled and stored as hex text. The password goes to the keyring under a key
 * built from the settings file path, and it falls back to the settings file only when the keyring
 * refuses it. The warning about that fallback is shown once per run, using a flag that
 * ReiniciaAvisoSemChaveiro clears.
 */
#include "core/ConfiguracaoProxy.h"

#include "core/Chaveiro.h"
#include "core/Credenciais.h"
#include "core/Messages.h"
#include "core/Settings.h"

namespace rzt {

namespace {

const QString kProxy = QStringLiteral("Proxy");
const QString kServidor = QStringLiteral("Servidor");
const QString kPorta = QStringLiteral("Porta");
const QString kUsuario = QStringLiteral("Usuario");
const QString kSenha = QStringLiteral("Senha");

bool g_avisouSemChaveiro = false;

// The stored text is first turned from its "hex:" form back into scrambled text, and then
// unscrambled.
QString leEmbaralhado(const QString& chave)
{
    return Desembaralha(DaConfiguracao(Settings::read(kProxy, chave)));
}

void gravaEmbaralhado(const QString& chave, const QString& valor)
{
    // An empty value is written as empty rather than as a bare "hex:", so reading it gives empty
    // again.
    Settings::write(kProxy, chave, valor.isEmpty() ? QString() : ParaConfiguracao(Embaralha(valor)));
}

} // namespace

void ReiniciaAvisoSemChaveiro()
{
    g_avisouSemChaveiro = false;
}

QString ChaveSenhaProxy()
{
    // The settings file path is part of the key, so two settings files keep separate passwords in
    // the same keyring.
    return QStringLiteral("Proxy/Senha ") + Settings::filePath();
}

ConfiguracaoProxy LeConfiguracaoProxy()
{
    ConfiguracaoProxy p;
    p.servidor = Settings::read(kProxy, kServidor);
    p.porta = Settings::read(kProxy, kPorta);
    p.usuario = leEmbaralhado(kUsuario);
    // The settings file holds a password only when the keyring did not take
    // the last one saved, so a value there is always the newest.
    p.senha = leEmbaralhado(kSenha);
    // The keyring is asked only when the settings file holds no password. NaoEncontrado and
    // Indisponivel both leave the password empty.
    if (p.senha.isEmpty()) {
        const Chaveiro::Leitura lida = chaveiro().le(ChaveSenhaProxy());
        if (lida.estado == Chaveiro::Estado::Ok) p.senha = lida.valor;
    }
    return p;
}

bool PortaValida(const QString& porta)
{
    const QString t = porta.trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    // The digit test rejects signs that toInt accepts. For example, " 8080 " is valid, while
    // "+80", "0" and "70000" are not.
    return ok && n >= 1 && n <= 65535 && t.at(0).isDigit();
}

int PortaDoProxy(const QString& porta)
{
    // Any port that fails the check, such as "abc", becomes 0 instead of an error.
    return PortaValida(porta) ? porta.trimmed().toInt() : 0;
}

ResultadoParametros SalvaParametros(const ConfiguracaoProxy& proxy)
{
    // The port is checked before the first write, so a refused port leaves every setting as it
    // was.
    if (!PortaValida(proxy.porta)) return ResultadoParametros::PortaInvalida;

    Settings::write(kProxy, kServidor, proxy.servidor.trimmed());
    Settings::write(kProxy, kPorta, proxy.porta.trimmed());
    gravaEmbaralhado(kUsuario, proxy.usuario);

    Chaveiro& c = chaveiro();
    // An empty password deletes the keyring entry, and any other password replaces it. Both calls
    // report whether the keyring answered.
    const bool noChaveiro =
        proxy.senha.isEmpty() ? c.apaga(ChaveSenhaProxy()) : c.grava(ChaveSenhaProxy(), proxy.senha);
    // The settings password is cleared whenever the keyring holds the newest value or there is
    // none. Otherwise LeConfiguracaoProxy would read a stale one first.
    if (noChaveiro || proxy.senha.isEmpty()) {
        Settings::write(kProxy, kSenha, QString());
        return ResultadoParametros::Gravado;
    }
    gravaEmbaralhado(kSenha, proxy.senha);
    // The flag is set before the message is shown, so later saves in the same run fall back
    // silently.
    if (!g_avisouSemChaveiro) {
        g_avisouSemChaveiro = true;
        showMessage(
            QStringLiteral("Nenhum chaveiro de senhas da área de trabalho respondeu. A senha do proxy "
                           "foi gravada embaralhada no arquivo de configuração."),
            QStringLiteral("Aviso"), MessageIcon::Information);
    }
    return ResultadoParametros::GravadoSemChaveiro;
}

} // namespace rzt
