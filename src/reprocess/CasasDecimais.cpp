/*
 * Cuts the decimals off the volume columns of every row of DADOS with one UPDATE per column, using
 * the engine's INT. InstrucoesCasasDecimais builds the 44 statements in a fixed order;
 * ExcluiCasasDecimais runs them one by one inside one transaction, each under its own savepoint,
 * reporting progress after each.
 */
#include "reprocess/CasasDecimais.h"

#include "core/Messages.h"
#include "sql/Database.h"

namespace rzt {

namespace {

QString trunca(const QString& coluna)
{
    // For example, the column Tanque_F1 gives UPDATE DADOS SET Tanque_F1 = INT(Tanque_F1).
    return QStringLiteral("UPDATE DADOS SET %1 = INT(%1)").arg(coluna);
}

} // namespace

QStringList InstrucoesCasasDecimais()
{
    QStringList s{trunca(QStringLiteral("Estoque_Fech"))};
    for (int i = 1; i <= 6; ++i) {
        s << trunca(QStringLiteral("Tanque_F%1").arg(i)) << trunca(QStringLiteral("Tanque_A%1").arg(i));
        // Only the first four receipt columns exist, so Vol_Rec is added just for i up to 4.
        if (i <= 4) s << trunca(QStringLiteral("Vol_Rec%1").arg(i));
    }
    for (int i = 1; i <= 9; ++i)
        s << trunca(QStringLiteral("Fechamento%1").arg(i)) << trunca(QStringLiteral("Abertura%1").arg(i))
          << trunca(QStringLiteral("Afericoes%1").arg(i));
    return s;
}

void ExcluiCasasDecimais(sql::Database& db, const std::function<void(int, int)>& progresso)
{
    const QStringList instrucoes = InstrucoesCasasDecimais();
    sql::TransactionGuard transacao(db);
    int feitas = 0;
    try {
        for (const QString& instrucao : instrucoes) {
            db.executeNative(QStringLiteral("SAVEPOINT rzt_instrucao"));
            try {
                db.execute(instrucao);
            } catch (...) {
                // Rolling back to the savepoint undoes only what this statement had changed;
                // releasing it leaves the transaction open for the commit below.
                db.executeNative(QStringLiteral("ROLLBACK TO rzt_instrucao"));
                db.executeNative(QStringLiteral("RELEASE rzt_instrucao"));
                throw;
            }
            db.executeNative(QStringLiteral("RELEASE rzt_instrucao"));
            ++feitas;
            if (progresso) progresso(feitas, int(instrucoes.size()));
        }
    } catch (...) {
        // On failure the statements already done are committed before the error goes on, so they
        // stay applied.
        transacao.commit();
        throw;
    }
    transacao.commit();
    showMessage(QStringLiteral("Exclusão efetuada!"), QStringLiteral("Casas Decimais"),
                MessageIcon::Information);
}

} // namespace rzt
