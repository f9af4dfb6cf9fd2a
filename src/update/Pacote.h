#pragma once

// Putting a downloaded update package in place of the running program.
//
// A package is accepted only with a valid detached Ed25519 signature by the
// release key. Its entries are extracted into a temporary folder inside the
// program's folder; an entry whose name would land outside that folder (an
// absolute name, a ".." step, a drive letter, a symbolic link) refuses the
// whole package. Only when everything is extracted, and the package holds
// the program itself, are the files swapped in; the previous program is kept
// as P.ant, and a failure during the swap puts every file back.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace rzt::update {

class ErroAtualizacao : public std::runtime_error
{
public:
    explicit ErroAtualizacao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

bool AssinaturaValida(const QByteArray& pacote, const QByteArray& assinatura, const QByteArray& chavePublica);

// The entry name as a clean relative path, or none when it would leave the
// folder it is extracted into.
std::optional<QString> CaminhoDaEntrada(const QString& nome);

// P.ant and P.sh beside the executable P.
QString ArquivoAnterior(const QString& pasta, const QString& executavel);
QString ArquivoDeTroca(const QString& pasta, const QString& executavel);

// Extracts the ZIP package into `destino` (an empty folder). Throws
// ErroAtualizacao.
void ExtraiPacote(const QByteArray& zip, const QString& destino);

// Moves every file extracted in `extraidos` into `pasta`. Throws
// ErroAtualizacao after putting back what it had moved.
void TrocaArquivos(const QString& extraidos, const QString& pasta, const QString& executavel);

// Checks, extracts and swaps. Throws ErroAtualizacao; the program's folder
// is then as it was (but for a previous P.ant, when the swap had begun).
void InstalaPacote(const QByteArray& zip, const QByteArray& assinatura, const QByteArray& chavePublica,
                   const QString& pasta, const QString& executavel);

// Writes the hand-over script P.sh: it waits for process `pid` to end,
// starts the new program and removes itself. Gives its path.
QString EscreveTroca(const QString& pasta, const QString& executavel, qint64 pid);

} // namespace rzt::update
