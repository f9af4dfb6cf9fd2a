/*
 * Adds a month field to the shared reprocessing window for the Acumulado run and passes its date
 * on to the selection. The base class handles the station and fuel lists, the run and the progress
 * bar.
 */
#include "reprocess/ui/Reprocessa.h"

#include "core/Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTableWidget>

namespace rzt::ui {

TfrmReprocessa::TfrmReprocessa(QWidget* parent)
    : ReprocessaBase(QStringLiteral("frmReprocessa"),
                     QStringLiteral("Reprocessamento do Valor Acumulado no Mês"), TipoReprocesso::Acumulado,
                     parent)
{
    auto* grupo = new QGroupBox(QStringLiteral("&Mês/Ano"), this);
    grupo->setObjectName(QStringLiteral("gbMes"));
    dtMes = new QDateEdit(grupo);
    dtMes->setObjectName(QStringLiteral("dtMes"));
    dtMes->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dtMes->setMinimumDate(QDate(1900, 1, 1));
    dtMes->setFixedWidth(100);
    const QDate hoje = clock().today();
    // Defaults to the first day of the month before today; for example, today 15/03/2024 gives
    // 01/02/2024.
    dtMes->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
    auto* linha = new QHBoxLayout(grupo);
    linha->addWidget(dtMes);
    linha->addStretch(1);
    adicionaArea(grupo);
    setTabOrder(clbCombustiveis, ckTodos);
    setTabOrder(ckTodos, dtMes);
}

bool TfrmReprocessa::completaSelecao(SelecaoReprocesso& selecao)
{
    // The whole date is passed on, and the run uses its month. A QDateEdit always holds a date, so
    // there is no missing choice to refuse here.
    selecao.mes = dtMes->date();
    return true;
}

} // namespace rzt::ui
