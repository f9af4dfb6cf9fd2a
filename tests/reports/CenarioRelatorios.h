#pragma once

// A small database for the report tests: a station in SP and one in GO,
// movement rows of three fuels over a few days of May 2024 and one row
// of each station outside the period, with the messages recorded and the
// windows' report query.

#include "core/Messages.h"
#include "printing/Livro.h"
#include "reports/Relatorios.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

namespace rzt::test {

struct CenarioRelatorios
{
    TestDatabase banco;
    std::unique_ptr<TdmPrincipal> dm = banco.dataModule();
    RecordingMessageSink mensagens;
    ScopedMessageSink sink{&mensagens};
    sql::Dataset qrRelatorio{dm->Banco()};
    qint64 sp = banco.addStation(QStringLiteral("Posto Paulista"), QStringLiteral("SP"));
    qint64 go = banco.addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
    QDate inicio{2024, 5, 1};
    QDate fim{2024, 5, 31};

    // The selection of all fuels of a station over the period.
    SelecaoRelatorio selecao(qint64 posto) const
    {
        SelecaoRelatorio s;
        s.posto = posto;
        s.textoPosto = QStringLiteral("%1 - Posto").arg(posto, 3, 10, QLatin1Char('0'));
        s.textoCombustivel = kTodosCombustiveis;
        s.dataInicial = inicio;
        s.dataFinal = fim;
        return s;
    }

    // The rows of a report for the selection, read as the layouts read them.
    template <class Linhas> Linhas linhas(TipoRelatorio tipo, const SelecaoRelatorio& s)
    {
        AbreRelatorio(qrRelatorio, tipo, s);
        return std::get<Linhas>(LeRelatorio(qrRelatorio, tipo));
    }
};

} // namespace rzt::test
