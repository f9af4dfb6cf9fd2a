// rzt-cli compacta: repairs and compacts the database of a folder, as the
// main window's "Reparar e Compactar" does.

#include "Command.h"
#include "core/Settings.h"
#include "maintenance/Compacta.h"

#include <QLocale>

namespace {

using namespace rzt;

// Exit codes: 2 for a wrong argument count, 1 when ReparaECompactaBanco reports failure (the
// message says the database was left unchanged), and 0 on success.
int compacta(const QStringList& args)
{
    if (args.size() != 1) {
        cli::printErr(QStringLiteral("Uso: rzt-cli compacta PASTA"));
        return 2;
    }
    const Compactacao r = ReparaECompactaBanco(args.first(), Settings::databasePassword());
    if (!r.ok) {
        cli::printErr(QStringLiteral("Falha na reparação dos Dados! (%1)\nO banco de dados não foi alterado.")
                          .arg(r.detalhe));
        return 1;
    }
    // The default QLocale follows the system locale, so the byte counts are grouped as that locale
    // does, e.g. 1234567 as 1.234.567 under pt_BR.
    const QLocale br;
    cli::printOut(QStringLiteral("Dados reparados com sucesso! %1 bytes antes, %2 bytes depois")
                      .arg(br.toString(r.antes), br.toString(r.depois)));
    return 0;
}

const cli::Registration reg{
    "compacta", "PASTA",
    "Repara e compacta PASTA/Dados.mdb: uma cópia compactada que passou na verificação "
    "de integridade substitui o banco, que fica como estava em qualquer falha",
    &compacta};

} // namespace
