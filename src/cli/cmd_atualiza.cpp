// rzt-cli atualiza-banco PASTA: brings PASTA/Dados.mdb to the current
// structure with the same steps the program runs at start-up, then creates
// our indexes. Prints the stored version before and after.

#include "Command.h"
#include "data/DataModule.h"
#include "core/Digitos.h"

namespace {

// The text in Versao, or empty when the table cannot be read (files older
// than it).
QString versaoGravada(rzt::sql::Database& db)
{
    try {
        return db.scalar(QStringLiteral("SELECT Versao FROM Versao")).toString();
    } catch (const rzt::sql::DatabaseError&) {
        return QString();
    }
}

QString mostra(const QString& versao)
{
    return versao.isEmpty() ? QStringLiteral("nenhuma (banco anterior à tabela Versao)") : versao;
}

int atualizaBanco(const QStringList& args)
{
    if (args.size() != 1) {
        rzt::cli::printErr(QStringLiteral("Uso: rzt-cli atualiza-banco PASTA"));
        return 2;
    }
    rzt::TdmPrincipal dm;
    dm.CaminhoBanco = args.first();
    dm.abreBanco();

    const QString antes = versaoGravada(dm.Banco());
    rzt::cli::printOut(QStringLiteral("Versão antes: %1").arg(mostra(antes)));
    // A file written by a newer program is left alone, as start-up does.
    if (rzt::SoNumerosOuZero(antes).toLongLong() > rzt::SoNumerosOuZero(dm.programVersion()).toLongLong()) {
        rzt::cli::printErr(
            QStringLiteral("Conflito entre versões! Atualize o sistema para a versão %1!").arg(antes));
        return 1;
    }

    int codigo = 0;
    try {
        dm.AtualizaEstrutura();
        dm.CriaIndices();
    } catch (const rzt::ProgramExit& e) {
        // the halting step has already said why, through the message sink
        codigo = e.code != 0 ? e.code : 1;
    } catch (const std::exception& e) {
        rzt::cli::printErr(QStringLiteral("Erro durante a atualização do banco de dados: %1")
                               .arg(QString::fromUtf8(e.what())));
        codigo = 1;
    }
    rzt::cli::printOut(QStringLiteral("Versão depois: %1").arg(mostra(versaoGravada(dm.Banco()))));
    return codigo;
}

const rzt::cli::Registration reg{"atualiza-banco", "PASTA",
                                 "Atualiza a estrutura de PASTA/Dados.mdb para a versão atual (como o "
                                 "programa faz ao iniciar) e cria os índices",
                                 &atualizaBanco};

} // namespace
