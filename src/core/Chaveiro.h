#pragma once

// The desktop keyring (Secret Service or KWallet, through QtKeychain), where
// the program keeps secrets such as the proxy password. Tests install a
// keyring in memory.

#include <QMap>
#include <QString>

namespace rzt {

class Chaveiro
{
public:
    enum class Estado { Ok, NaoEncontrado, Indisponivel };
    struct Leitura
    {
        Estado estado = Estado::Indisponivel;
        QString valor;
    };

    virtual ~Chaveiro() = default;
    virtual Leitura le(const QString& chave) = 0;
    // False when no keyring service answered.
    virtual bool grava(const QString& chave, const QString& valor) = 0;
    // True when the entry is gone (also when it never existed).
    virtual bool apaga(const QString& chave) = 0;
};

// The keyring in use: the desktop's, unless a test installed another.
Chaveiro& chaveiro();
// Installs a keyring (not owned); nullptr restores the desktop's.
void setChaveiro(Chaveiro* c);

class ChaveiroEmMemoria : public Chaveiro
{
public:
    Leitura le(const QString& chave) override;
    bool grava(const QString& chave, const QString& valor) override;
    bool apaga(const QString& chave) override;

    bool disponivel = true;
    QMap<QString, QString> valores;
};

class ScopedChaveiro
{
public:
    explicit ScopedChaveiro(Chaveiro* c) : m_previous(&chaveiro()) { setChaveiro(c); }
    ~ScopedChaveiro() { setChaveiro(m_previous); }

private:
    Chaveiro* m_previous;
};

} // namespace rzt
