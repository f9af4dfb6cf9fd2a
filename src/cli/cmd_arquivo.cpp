// rzt-cli arquivo: creates, extracts and lists backup archives (RZT.bkp)
// with the same component the backup window uses. Further volumes are taken
// from beside the archive instead of being asked for.

#include "ArquivoComum.h"
#include "Command.h"
#include "maintenance/archive/BackupFile.h"
#include "maintenance/archive/BackupFormat.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <optional>

namespace {

using rzt::cli::errorWithDetail;
using rzt::cli::isReadableFile;
using rzt::cli::printErr;
using rzt::cli::printOut;
using rzt::cli::reportErrors;
using rzt::cli::volumesBeside;

// The result of parse: the positional arguments in order, and the options given, each under its
// name.
struct Arguments
{
    QStringList positional;
    std::map<QString, QString> options; // "--nome" -> value ("" for flags)
};

// Splits options from the rest; valued options take the next argument or
// the text after '='. Gives std::nullopt (after a message) on a bad option.
std::optional<Arguments> parse(const QStringList& args, const QStringList& valued, const QStringList& flags)
{
    Arguments out;
    // Options may appear anywhere among the positional arguments. Anything not starting with "--",
    // including "-x", is positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            out.positional << a;
            continue;
        }
        const qsizetype eq = a.indexOf(u'=');
        const QString name = eq < 0 ? a : a.left(eq);
        // A flag written with "=value" is not taken as a flag. Unless the same name is also
        // valued, it is reported as unknown, so "--caminho-completo=1" is rejected.
        if (flags.contains(name) && eq < 0) {
            // A repeated option overwrites the earlier one, so the last occurrence wins.
            out.options[name] = QString();
        } else if (valued.contains(name)) {
            if (eq >= 0) {
                out.options[name] = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                // The separate value is taken even if it starts with "--". For example, "--volume
                // --nivel" sets volume to "--nivel".
                out.options[name] = args[++i];
            } else {
                printErr(QStringLiteral("Falta o valor de %1").arg(name));
                return std::nullopt;
            }
        } else {
            printErr(QStringLiteral("Opção desconhecida: %1").arg(a));
            return std::nullopt;
        }
    }
    return out;
}

// A run of the component; the failures it raises at once are told like the others.
bool run(rzt::TBackupFile& bf, const std::function<bool()>& operation)
{
    // Exceptions other than BackupError are not caught here and leave the command.
    try {
        return operation();
    } catch (const rzt::BackupError& e) {
        printErr(errorWithDetail(bf, e.text()));
        return false;
    }
}

int create(const QStringList& args)
{
    const auto parsed = parse(args, {QStringLiteral("--volume"), QStringLiteral("--nivel")}, {});
    // Create needs the archive plus at least one file. Across the subcommands, exit code 2 means
    // bad usage, 1 a failed check or run, and 0 success.
    if (!parsed || parsed->positional.size() < 2) {
        printErr(QStringLiteral(
            "Uso: rzt-cli arquivo cria ARQUIVO.bkp [--volume BYTES] [--nivel 0|1|6|9] ARQUIVO…"));
        return 2;
    }
    rzt::TBackupFile bf;
    // Maximum compression is the level used unless --nivel is given.
    bf.setCompressionLevel(rzt::clMax);
    if (auto it = parsed->options.find(QStringLiteral("--volume")); it != parsed->options.end()) {
        bool ok = false;
        const qlonglong bytes = it->second.toLongLong(&ok);
        // The value must fit in a qint32 because setMaxSize takes one. For example, "3000000000"
        // is rejected and "0" is accepted.
        if (!ok || bytes < 0 || bytes > std::numeric_limits<qint32>::max()) {
            printErr(QStringLiteral("Tamanho de volume inválido: %1").arg(it->second));
            return 2;
        }
        bf.setMaxSize(qint32(bytes));
    }
    if (auto it = parsed->options.find(QStringLiteral("--nivel")); it != parsed->options.end()) {
        static const std::map<QString, rzt::TCompressionLevel> levels{{QStringLiteral("0"), rzt::clNone},
                                                                      {QStringLiteral("1"), rzt::clFastest},
                                                                      {QStringLiteral("6"), rzt::clDefault},
                                                                      {QStringLiteral("9"), rzt::clMax}};
        const auto level = levels.find(it->second);
        if (level == levels.end()) {
            printErr(QStringLiteral("Nível de compressão inválido: %1 (use 0, 1, 6 ou 9)").arg(it->second));
            return 2;
        }
        bf.setCompressionLevel(level->second);
    }
    const QString archive = parsed->positional[0];
    const QStringList files = parsed->positional.mid(1);
    for (const QString& f : files) {
        // Names with * or ?, or ending in " /s" or " /S", are passed to Backup as patterns without
        // a check. Every other name must be a readable file; the first one that is not ends the
        // command with 1 before the archive is written.
        static const QRegularExpression subfolders(QStringLiteral("\\s/[sS]\\s*$"));
        const bool pattern = f.contains(u'*') || f.contains(u'?') || f.contains(subfolders);
        if (!pattern && !isReadableFile(f)) return 1;
    }
    QStringList volumes{archive};
    // Here OnNeedDisk only records the name of each new volume for the summary line and leaves
    // cont alone. The list starts with the archive itself.
    bf.OnNeedDisk = [&](quint16 disk, bool&) { volumes << rzt::TBackupFile::VolumeName(archive, disk); };
    reportErrors(bf);
    if (!run(bf, [&] { return bf.Backup(files, archive); })) return 1;
    printOut(QStringLiteral("%1 arquivo(s), %2 bytes, compressão de %3%")
                 .arg(bf.FilesProcessed())
                 .arg(bf.SizeTotal())
                 .arg(bf.CompressionRate()));
    printOut(QStringLiteral("Volumes: %1").arg(volumes.join(QStringLiteral(", "))));
    return 0;
}

int extract(const QStringList& args)
{
    const auto parsed = parse(args, {QStringLiteral("--modo")}, {QStringLiteral("--caminho-completo")});
    if (!parsed || parsed->positional.size() != 2) {
        printErr(
            QStringLiteral("Uso: rzt-cli arquivo extrai ARQUIVO.bkp PASTA [--caminho-completo] "
                           "[--modo todos|nao-sobrescreve|mais-novos|existentes|existentes-mais-novos]"));
        return 2;
    }
    rzt::TBackupFile bf;
    // Only the flag's presence matters, since flags are stored with an empty value.
    bf.setRestoreFullPath(parsed->options.count(QStringLiteral("--caminho-completo")) > 0);
    if (auto it = parsed->options.find(QStringLiteral("--modo")); it != parsed->options.end()) {
        static const std::map<QString, rzt::TRestoreMode> modes{
            {QStringLiteral("todos"), rzt::rmAll},
            {QStringLiteral("nao-sobrescreve"), rzt::rmNoOverwrite},
            {QStringLiteral("mais-novos"), rzt::rmNewer},
            {QStringLiteral("existentes"), rzt::rmExisting},
            {QStringLiteral("existentes-mais-novos"), rzt::rmExistingNewer}};
        const auto mode = modes.find(it->second);
        if (mode == modes.end()) {
            printErr(QStringLiteral("Modo desconhecido: %1").arg(it->second));
            return 2;
        }
        bf.setRestoreMode(mode->second);
    }
    const QString archive = parsed->positional[0];
    // Only the first volume is checked up front. Later volumes are looked for by volumesBeside's
    // callback when the run asks for them.
    if (!isReadableFile(archive)) return 1;
    volumesBeside(bf, archive);
    reportErrors(bf);
    // The second positional argument is the destination folder.
    if (!run(bf, [&] { return bf.Restaurar(archive, parsed->positional[1]); })) return 1;
    printOut(QStringLiteral("%1 arquivo(s) restaurado(s) em %2")
                 .arg(bf.FilesProcessed())
                 .arg(parsed->positional[1]));
    return 0;
}

int list(const QStringList& args)
{
    if (args.size() != 1) {
        printErr(QStringLiteral("Uso: rzt-cli arquivo lista ARQUIVO.bkp"));
        return 2;
    }
    const QString archive = args[0];
    if (!isReadableFile(archive)) return 1;
    rzt::TBackupFile bf;
    volumesBeside(bf, archive);
    reportErrors(bf);
    QList<rzt::BackupEntry> entries;
    // The entries read are printed even when the listing fails, so the output can be partial while
    // the exit code is 1.
    const bool ok = run(bf, [&] { return bf.Listar(archive, entries); });
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (const auto& e : entries) {
        // A stored date that does not unpack to a valid date and time is printed as "-".
        const QDateTime when = rzt::backup::unpackDosDateTime(e.dateTime);
        printOut(QStringLiteral("%1\t%2\t%3")
                     .arg(e.name, when.isValid() ? br.toString(when, QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                 : QStringLiteral("-"))
                     .arg(e.size));
    }
    return ok ? 0 : 1;
}

int arquivo(const QStringList& args)
{
    // value(0) gives an empty string when no arguments are given, so the usage line is printed and
    // 2 is returned.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("cria")) return create(rest);
    if (sub == QLatin1String("extrai")) return extract(rest);
    if (sub == QLatin1String("lista")) return list(rest);
    printErr(QStringLiteral("Uso: rzt-cli arquivo cria|extrai|lista …"));
    return 2;
}

// This static object registers "arquivo" in commands() when the program starts, before main runs.
const rzt::cli::Registration reg{
    "arquivo",
    "cria ARQUIVO.bkp [--volume BYTES] [--nivel 0|1|6|9] ARQUIVO… | extrai ARQUIVO.bkp PASTA "
    "[--caminho-completo] [--modo todos|nao-sobrescreve|mais-novos|existentes|existentes-mais-novos] | "
    "lista ARQUIVO.bkp",
    "Cria, extrai ou lista um arquivo de backup (RZT.bkp e volumes seguintes ao lado dele)", &arquivo};

} // namespace
