#pragma once

// A test database with one station, a message recorder and the helpers the
// reprocessing tests share: rows given as their columns, runs of the core,
// and the stored columns of a row as text ("1260|2000.5|NULL").

#include "core/Messages.h"
#include "reprocess/Reprocessamento.h"
#include "support/BancoAntigo.h" // texts as text in failures
#include "support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace rzt {

inline const char* nome(TipoReprocesso t)
{
    switch (t) {
    case TipoReprocesso::Saldos:
        return "Saldos";
    case TipoReprocesso::Vendas:
        return "Vendas";
    case TipoReprocesso::Acumulado:
        return "Acumulado";
    }
    return "?";
}

inline void PrintTo(TipoReprocesso t, std::ostream* os)
{
    *os << nome(t);
}

} // namespace rzt

namespace rzt::test {

// TQ1..TQ6 holding tanks 1..6, as a new row has them, plus `mais`.
inline QVariantMap comTanques(QVariantMap mais = {})
{
    for (int k = 1; k <= 6; ++k)
        if (!mais.contains(QStringLiteral("TQ%1").arg(k))) mais.insert(QStringLiteral("TQ%1").arg(k), k);
    return mais;
}

// A row of a table of cases: what is stored, and what the columns checked
// hold after the run ("1260|2000.5|NULL").
struct LinhaCaso
{
    int combustivel;
    QDate data;
    QVariantMap colunas;
    QString esperado;
};

class BancoReprocesso : public ::testing::Test
{
protected:
    BancoReprocesso() : posto(banco.addStation(QStringLiteral("Posto Central"))) {}

    qint64 linha(int combustivel, QDate data, const QVariantMap& colunas = {})
    {
        return banco.addMovement(posto, combustivel, data, colunas);
    }

    SelecaoReprocesso selecao(QList<int> combustiveis, QDate de, QDate ate = {}) const
    {
        SelecaoReprocesso s;
        s.posto = posto;
        s.combustiveis = std::move(combustiveis);
        s.de = de;
        s.ate = ate;
        s.mes = de;
        return s;
    }

    FimReprocesso roda(TipoReprocesso tipo, const SelecaoReprocesso& s)
    {
        Reprocessamento run(banco.db(), tipo, s);
        return Executa(run);
    }

    // Stores the rows, runs to the end and compares `colunas` of each row.
    void confere(TipoReprocesso tipo, const SelecaoReprocesso& s, const QList<LinhaCaso>& linhas,
                 const QString& colunas)
    {
        QList<qint64> codigos;
        for (const LinhaCaso& l : linhas)
            codigos << linha(l.combustivel, l.data, l.colunas);
        ASSERT_EQ(roda(tipo, s), FimReprocesso::Completo);
        for (int i = 0; i < linhas.size(); ++i)
            EXPECT_EQ(valores(codigos[i], colunas), linhas[i].esperado) << "linha " << i + 1;
    }

    // The columns of a row, joined by "|".
    QString valores(qint64 codigo, const QString& colunas)
    {
        const QStringList r =
            banco.rows(QStringLiteral("SELECT %1 FROM Dados WHERE Codigo = %2").arg(colunas).arg(codigo));
        return r.value(0);
    }

    // Every column of every row, to show that a run changed nothing.
    QStringList tudo() { return banco.rows(QStringLiteral("SELECT * FROM Dados ORDER BY Codigo")); }

    TestDatabase banco;
    qint64 posto;
    RecordingMessageSink mensagens;
    ScopedMessageSink guarda{&mensagens};
};

} // namespace rzt::test
