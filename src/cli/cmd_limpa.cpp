// rzt-cli limpa: deletes the movement rows of stations, or the stations with
// their movement rows, as the "Limpa Banco" window does.

#include "Command.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "maintenance/LimpaBanco.h"
#include "sql/Database.h"

#include <QDir>

namespace {

using namespace rzt;
using cli::printErr;
using cli::printOut;

// This single text serves both the usage message and the registration, so the two cannot drift
// apart.
const char* const kUso = "PASTA --postos 1,3 [--lancamentos] [--postos-tambem]";

int uso()
{
    printErr(QStringLiteral("Uso: rzt-cli limpa ") + QString::fromUtf8(kUso));
    return 2;
}

int limpa(const QStringList& args)
{
    QString pasta;
    QList<qint64> codigos;
    bool lancamentos = false, postos = false;
    // --postos consumes the next argument. When it is the last word, it falls through to the final
    // branch and gives the usage message. The first non-option word is the folder; a second one is
    // a usage error. Repeating --postos adds to the same list.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lancamentos")) {
            lancamentos = true;
        } else if (a == QLatin1String("--postos-tambem")) {
            postos = true;
        } else if (a == QLatin1String("--postos") && i + 1 < args.size()) {
            // Empty pieces are skipped, each piece is trimmed, and duplicates are dropped while
            // first-seen order is kept. For example, "1,,3,1" gives stations 1 and 3. A zero,
            // negative or non-numeric code exits with 2 before the database is opened.
            for (const QString& c : args[++i].split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                const qint64 codigo = c.trimmed().toLongLong(&ok);
                if (!ok || codigo <= 0) {
                    printErr(QStringLiteral("Código de posto inválido: %1").arg(c));
                    return 2;
                }
                if (!codigos.contains(codigo)) codigos << codigo;
            }
        } else if (!a.startsWith(QLatin1String("--")) && pasta.isEmpty()) {
            pasta = a;
        } else {
            return uso();
        }
    }
    // Both a folder and at least one station are required, and at least one of the two deletion
    // flags must be given.
    if (pasta.isEmpty() || codigos.isEmpty()) return uso();
    if (!lancamentos && !postos) {
        printErr(QStringLiteral("Nada a excluir: indique --lancamentos e/ou --postos-tambem"));
        return 2;
    }

    sql::Database db;
    // The file is opened directly with the configured password, without going through
    // TdmPrincipal's opening steps.
    db.open(QDir(pasta).filePath(TdmPrincipal::databaseFileName()), Settings::databasePassword());
    int faltando = 0;
    for (qint64 codigo : codigos) {
        // The code is a validated integer, so it is concatenated into the query as a number. A
        // null Nome is treated as the station not existing.
        const QVariant nome =
            db.scalar(QStringLiteral("SELECT Nome FROM RZT WHERE Codigo = ") + QString::number(codigo));
        if (nome.isNull()) {
            printErr(QStringLiteral("Posto %1 não encontrado").arg(codigo));
            // A missing station is reported and skipped, and the remaining stations are still
            // processed. Any miss makes the exit code 1, even when other deletions succeeded.
            ++faltando;
            continue;
        }
        const Exclusao feito = ExcluiDadosDoPosto(db, codigo, lancamentos, postos);
        QString linha = QStringLiteral("Posto %1 - %2: %3 lançamento(s) excluído(s)")
                            .arg(codigo)
                            .arg(nome.toString())
                            .arg(feito.lancamentos);
        // The registration note is added only when ExcluiDadosDoPosto reports that it deleted
        // station rows.
        if (feito.postos > 0) linha += QStringLiteral("; cadastro excluído");
        printOut(linha);
    }
    return faltando > 0 ? 1 : 0;
}

const cli::Registration reg{"limpa", kUso,
                            "Exclui os lançamentos dos postos indicados (--lancamentos) ou os postos com os "
                            "seus lançamentos (--postos-tambem), cada posto numa transação",
                            &limpa};

} // namespace
