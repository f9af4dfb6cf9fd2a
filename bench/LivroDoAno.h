#pragma once

// The book the book benchmarks print: the first of 20 stations, one year of
// movement for six fuels (about 2,190 daily pages), both price switches of
// the print configuration on, as the printing window selects it.

#include "GeradorMovimento.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "printing/Livro.h"
#include "support/TestDatabase.h"

#include <memory>

namespace rzt::bench {

struct LivroDoAno
{
    static constexpr int kDias = 365;

    test::TestDatabase banco;
    std::unique_ptr<TdmPrincipal> dm;
    RecordingMessageSink mensagens;
    ScopedMessageSink sink{&mensagens};
    SelecaoLivro selecao;

    LivroDoAno()
    {
        for (int p = 1; p <= kStations; ++p)
            banco.addStation(QStringLiteral("Posto %1").arg(p),
                             p % 2 ? QStringLiteral("GO") : QStringLiteral("SP"));
        fill(banco.db(), kDias * kStations * kFuels);
        banco.db().execute(
            QStringLiteral("UPDATE ConfigImp SET ImpPrecoComb = True, ImpVendasPrecoComb = True"));
        dm = banco.dataModule();
        dm->CriaIndices();
        selecao.posto = 1;
        selecao.textoPosto = QStringLiteral("001 - Posto 1");
        selecao.dataInicial = kFirstDay.toString(QStringLiteral("dd/MM/yyyy"));
        selecao.dataFinal = kFirstDay.addDays(kDias - 1).toString(QStringLiteral("dd/MM/yyyy"));
        selecao.ordem = QStringLiteral("3");
    }
};

} // namespace rzt::bench
