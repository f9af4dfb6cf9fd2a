/*
 * Installs a signed ZIP update into the program's folder. InstalaPacote checks the libsodium
 * detached signature, extracts the archive from memory into a temporary folder inside pasta after
 * every entry name has passed CaminhoDaEntrada, and TrocaArquivos moves each new file over the old
 * one, logging every move so a failure can undo them in reverse order. The program itself is
 * swapped last, its old copy kept beside it as .ant. EscreveTroca then writes a shell script that
 * waits for the running process to end and starts the new program.
 */
#include "update/Pacote.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace rzt::update {

namespace {

QString semExtensao(const QString& executavel)
{
    const QFileInfo f(executavel);
    // "prog.bin" gives "prog", "a.b.c" gives "a.b", and a name with no suffix stays as it is.
    return f.suffix().isEmpty() ? executavel : f.completeBaseName();
}

[[noreturn]] void falha(const QString& mensagem)
{
    throw ErroAtualizacao(mensagem);
}

struct FechaZip
{
    // zip_discard closes without writing anything back, as fits an archive opened read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FechaArquivoZip
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool ehLinkSimbolico(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0) return false;
    // Unix archivers keep the file mode in the upper 16 bits of the external attributes;
    // unreadable attributes count as not a link.
    return sistema == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

QFileDevice::Permissions permissoesDaEntrada(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    QFileDevice::Permissions p =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Files start as 0644; an owner execute bit in a Unix mode makes them 0755, and entries from
    // any other system keep 0644.
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) == 0 && sistema == ZIP_OPSYS_UNIX &&
        ((atributos >> 16) & S_IXUSR))
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

void gravaEntrada(zip_t* z, zip_uint64_t i, const QString& nome, const QString& alvo)
{
    std::unique_ptr<zip_file_t, FechaArquivoZip> entrada(zip_fopen_index(z, i, 0));
    if (!entrada)
        falha(QStringLiteral("Não foi possível ler %1 do pacote de atualização: %2")
                  .arg(nome, QString::fromUtf8(zip_strerror(z))));
    QFile saida(alvo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falha(QStringLiteral("Não foi possível criar %1: %2").arg(alvo, saida.errorString()));
    // Copied in 64 KiB chunks; zip_fread gives 0 at the end and a negative count on corrupt data.
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0)
            falha(QStringLiteral("O pacote de atualização está corrompido (%1): %2")
                      .arg(nome, QString::fromUtf8(zip_file_strerror(entrada.get()))));
        if (lidos == 0) break;
        // A short write fails the install rather than leaving a truncated file.
        if (saida.write(bloco, lidos) != lidos)
            falha(QStringLiteral("Não foi possível gravar %1: %2").arg(alvo, saida.errorString()));
    }
    if (!saida.flush())
        falha(QStringLiteral("Não foi possível gravar %1: %2").arg(alvo, saida.errorString()));
    saida.close();
    saida.setPermissions(permissoesDaEntrada(z, i));
}

// One move of the swap, to be undone in reverse order on failure.
struct Movimento
{
    QString de;
    QString para;
};

bool move(const QString& de, const QString& para)
{
    // A plain rename suffices because both temporary folders are created inside pasta, so every
    // move stays on one file system.
    return std::rename(QFile::encodeName(de), QFile::encodeName(para)) == 0;
}

QString aspasSimples(const QString& texto)
{
    QString t = texto;
    // Each quote closes the quoting, adds an escaped quote and reopens: it's becomes 'it'\''s'.
    t.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

bool AssinaturaValida(const QByteArray& pacote, const QByteArray& assinatura, const QByteArray& chavePublica)
{
    if (sodium_init() < 0) return false;
    // Wrong lengths are refused before libsodium reads fixed-size buffers from them.
    if (assinatura.size() != crypto_sign_BYTES || chavePublica.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                       reinterpret_cast<const unsigned char*>(pacote.constData()),
                                       static_cast<unsigned long long>(pacote.size()),
                                       reinterpret_cast<const unsigned char*>(chavePublica.constData())) == 0;
}

std::optional<QString> CaminhoDaEntrada(const QString& nome)
{
    // Backslashes are refused rather than guessed at: a name written on
    // Windows as "..\x" must not slip through as a file called "..\x".
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
        nome.contains(QChar(0)) || (nome.size() >= 2 && nome.at(1) == QLatin1Char(':')))
        return std::nullopt;
    QStringList partes;
    // Empty parts and "." vanish, so "a/./b//c" gives "a/b/c", while any ".." refuses the whole
    // name.
    for (const QString& parte : nome.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (parte == QLatin1String("..")) return std::nullopt;
        if (parte != QLatin1String(".")) partes << parte;
    }
    // A name made only of slashes and dots, such as "./", names nothing and is refused.
    if (partes.isEmpty()) return std::nullopt;
    // A trailing slash is lost here; ExtraiPacote puts it back for directory entries.
    return partes.join(QLatin1Char('/'));
}

QString ArquivoAnterior(const QString& pasta, const QString& executavel)
{
    // "prog" in "/opt/x" gives "/opt/x/prog.ant".
    return QDir(pasta).filePath(semExtensao(executavel) + QStringLiteral(".ant"));
}

QString ArquivoDeTroca(const QString& pasta, const QString& executavel)
{
    return QDir(pasta).filePath(semExtensao(executavel) + QStringLiteral(".sh"));
}

void ExtraiPacote(const QByteArray& zip, const QString& destino)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The source reads the QByteArray in place (freep 0), so zip must outlive z.
    zip_source_t* fonte = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &erro);
    if (!fonte) falha(QStringLiteral("Não foi possível abrir o pacote de atualização."));
    std::unique_ptr<zip_t, FechaZip> z(zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    if (!z) {
        // When opening fails the archive did not take over the source, so it is freed here.
        zip_source_free(fonte);
        const QString motivo = QString::fromUtf8(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        falha(QStringLiteral("O pacote de atualização não é um arquivo ZIP válido: %1").arg(motivo));
    }
    zip_error_fini(&erro);

    const zip_int64_t total = zip_get_num_entries(z.get(), 0);
    // Every name is checked before anything is written.
    std::vector<QString> caminhos;
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        const std::optional<QString> caminho = CaminhoDaEntrada(nome);
        // Symbolic links are refused as well, since a link inside the folder could send later
        // writes elsewhere.
        if (!caminho || ehLinkSimbolico(z.get(), zip_uint64_t(i)))
            falha(QStringLiteral(
                      "O pacote de atualização foi recusado: o item \"%1\" seria gravado fora da pasta "
                      "do programa.")
                      .arg(nome));
        // Directory entries keep their slash so the second pass creates a folder instead of
        // writing a file.
        caminhos.push_back(nome.endsWith(QLatin1Char('/')) ? *caminho + QLatin1Char('/') : *caminho);
    }

    const QDir raiz(destino);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString& caminho = caminhos[size_t(i)];
        if (caminho.endsWith(QLatin1Char('/'))) {
            if (!raiz.mkpath(caminho))
                falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(raiz.filePath(caminho)));
            continue;
        }
        const QString alvo = raiz.filePath(caminho);
        // Parents are created even when the archive has no entry for that directory.
        if (!raiz.mkpath(QFileInfo(caminho).path()))
            falha(QStringLiteral("Não foi possível criar a pasta de %1.").arg(alvo));
        gravaEntrada(z.get(), zip_uint64_t(i), caminho, alvo);
    }
}

void TrocaArquivos(const QString& extraidos, const QString& pasta, const QString& executavel)
{
    // Replaced files go here; the folder and everything left in it are deleted when the function
    // returns, so after a successful swap only the program's .ant copy survives.
    QTemporaryDir anteriores(QDir(pasta).filePath(QStringLiteral(".rzt-anteriores-XXXXXX")));
    if (!anteriores.isValid())
        falha(QStringLiteral("Não foi possível criar uma pasta temporária em %1.").arg(pasta));

    QStringList arquivos;
    // Hidden files are included, each taken relative to extraidos so it matches its place under
    // pasta.
    for (QDirIterator it(extraidos, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        arquivos << QDir(extraidos).relativeFilePath(it.next());
    // The program goes last: until then a failure leaves it untouched.
    arquivos.removeAll(executavel);
    arquivos << executavel;

    std::vector<Movimento> feitos;
    // Moves every logged step back, newest first, then throws through falha, so the caller sees
    // the error only after the folder is restored.
    const auto desfaz = [&](const QString& motivo) {
        for (auto it = feitos.rbegin(); it != feitos.rend(); ++it)
            move(it->para, it->de);
        falha(QStringLiteral("A atualização não pôde ser concluída e o programa anterior foi mantido: %1")
                  .arg(motivo));
    };

    const QDir destino(pasta);
    for (const QString& rel : arquivos) {
        const QString alvo = destino.filePath(rel);
        if (!destino.mkpath(QFileInfo(rel).path()))
            desfaz(QStringLiteral("não foi possível criar a pasta de %1.").arg(alvo));
        // A folder standing where a file goes is refused before anything of it is moved.
        if (QFileInfo(alvo).isDir()) desfaz(QStringLiteral("%1 é uma pasta.").arg(alvo));
        if (QFileInfo::exists(alvo)) {
            QString guarda;
            if (rel == executavel) {
                // The running program's old file is kept at the .ant path rather than in the
                // temporary folder.
                guarda = ArquivoAnterior(pasta, executavel);
                // The copy kept by the previous update goes now.
                if (QFileInfo::exists(guarda) && !QFile::remove(guarda))
                    desfaz(QStringLiteral("não foi possível apagar %1.").arg(guarda));
                // The new program takes the old one's permissions, so an execute bit missing from
                // the archive is restored.
                QFile::setPermissions(QDir(extraidos).filePath(rel), QFile::permissions(alvo));
            } else {
                guarda = QDir(anteriores.path()).filePath(rel);
                QDir().mkpath(QFileInfo(guarda).path());
            }
            if (!move(alvo, guarda)) desfaz(QStringLiteral("não foi possível mover %1.").arg(alvo));
            // Each successful move is logged at once so desfaz reverses exactly what happened.
            feitos.push_back({alvo, guarda});
        }
        const QString novo = QDir(extraidos).filePath(rel);
        if (!move(novo, alvo)) desfaz(QStringLiteral("não foi possível gravar %1.").arg(alvo));
        feitos.push_back({novo, alvo});
    }
}

void InstalaPacote(const QByteArray& zip, const QByteArray& assinatura, const QByteArray& chavePublica,
                   const QString& pasta, const QString& executavel)
{
    // The signature covers the whole archive and is checked before any file is created.
    if (!AssinaturaValida(zip, assinatura, chavePublica))
        falha(QStringLiteral("O pacote de atualização foi recusado: a assinatura digital não confere. "
                             "Nada foi alterado."));

    // Created inside pasta so the later renames stay on one file system; it is deleted on return.
    QTemporaryDir extraidos(QDir(pasta).filePath(QStringLiteral(".rzt-atualizacao-XXXXXX")));
    if (!extraidos.isValid())
        falha(QStringLiteral("Não foi possível criar uma pasta temporária em %1.").arg(pasta));
    ExtraiPacote(zip, extraidos.path());
    // A package without the program is refused while pasta is still untouched.
    if (!QFileInfo(QDir(extraidos.path()).filePath(executavel)).isFile())
        falha(QStringLiteral("O pacote de atualização foi recusado: ele não contém o programa %1. Nada foi "
                             "alterado.")
                  .arg(executavel));
    TrocaArquivos(extraidos.path(), pasta, executavel);
}

QString EscreveTroca(const QString& pasta, const QString& executavel, qint64 pid)
{
    const QString script = ArquivoDeTroca(pasta, executavel);
    const QString programa = QDir(pasta).filePath(executavel);
    QString texto;
    texto += QStringLiteral("#!/bin/sh\n");
    texto += QStringLiteral("# Starts the new program once the old one has ended, then removes itself.\n");
    texto += QStringLiteral("i=0\n");
    texto +=
        QStringLiteral("while kill -0 %1 2>/dev/null && [ \"$i\" -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n")
            .arg(pid);
    texto += QStringLiteral("cd %1 || exit 1\n").arg(aspasSimples(pasta));
    // Started in the background with its streams detached, so the script goes on and deletes
    // itself.
    texto += QStringLiteral("%1 </dev/null >/dev/null 2>&1 &\n").arg(aspasSimples(programa));
    texto += QStringLiteral("rm -f -- %1\n").arg(aspasSimples(script));

    // QSaveFile writes a temporary file and renames it on commit, so no half-written script is
    // left behind.
    QSaveFile f(script);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        falha(QStringLiteral("Não foi possível gravar %1: %2").arg(script, f.errorString()));
    // Owner-only read, write and execute (0700), since the script is run directly.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

} // namespace rzt::update
