/*
 * Lists the stations for the cleaning window, and deletes a station's rows inside one transaction
 * held by sql::TransactionGuard, counting what each DELETE removed.
 */
#include "maintenance/LimpaBanco.h"

#include "data/DataModule.h"
#include "sql/Database.h"
#include "sql/Dataset.h"

namespace rzt {

QList<PostoParaLimpeza> PostosParaLimpeza(sql::Dataset& qrPostos)
{
    TdmPrincipal::abre(qrPostos);
    QList<PostoParaLimpeza> postos;
    for (qrPostos.first(); !qrPostos.eof(); qrPostos.next()) {
        const qint64 codigo = qrPostos.value(QStringLiteral("Codigo")).toLongLong();
        postos.append({codigo, QString::number(codigo) + QStringLiteral(" - ") +
                                   qrPostos.value(QStringLiteral("Nome")).toString()});
    }
    // Rewinds the dataset so the caller finds it on its first row, not past the end.
    qrPostos.first();
    return postos;
}

Exclusao ExcluiDadosDoPosto(sql::Database& db, qint64 posto, bool lancamentos, bool postos)
{
    Exclusao feito;
    sql::TransactionGuard transacao(db);
    // postos alone also deletes the Dados rows: lancamentos false and postos true still runs both
    // DELETEs.
    if (lancamentos || postos)
        feito.lancamentos =
            db.execute(QStringLiteral("DELETE FROM Dados WHERE Posto = ") + QString::number(posto));
    if (postos)
        feito.postos = db.execute(QStringLiteral("DELETE FROM RZT WHERE Codigo = ") + QString::number(posto));
    transacao.commit();
    return feito;
}

} // namespace rzt
