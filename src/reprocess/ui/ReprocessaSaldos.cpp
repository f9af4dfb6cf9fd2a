/*
 * Builds the two period windows on top of the shared reprocessing window. ReprocessaPeriodo adds a
 * panel with the two date fields under the lists and fills the selection's start and end dates
 * from them. TfrmReprocessaSaldos adds its check box to the same panel and reports that box as
 * well. TfrmReprocessaVendas uses the period panel unchanged.
 */
#include "reprocess/ui/ReprocessaSaldos.h"

#include "reprocess/ui/CampoData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace rzt::ui {

ReprocessaPeriodo::ReprocessaPeriodo(const QString& nome, const QString& titulo, TipoReprocesso tipo,
                                     QWidget* parent)
    : ReprocessaBase(nome, titulo, tipo, parent)
{
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("pnDatas"));
    dtInicio = new CampoData(QStringLiteral("DataInicio"), m_area);
    dtFim = new CampoData(QStringLiteral("DataFim"), m_area);
    auto* rotuloInicio = new QLabel(QStringLiteral("A &partir de"), m_area);
    // The buddy is the inner edit box rather than the CampoData wrapper, so the label's mnemonic
    // moves focus straight to where typing happens.
    rotuloInicio->setBuddy(dtInicio->edicao());
    auto* rotuloFim = new QLabel(QStringLiteral("&Até"), m_area);
    rotuloFim->setBuddy(dtFim->edicao());
    // Row 0 of this grid holds the date row, and TfrmReprocessaSaldos adds its box in row 1
    // through m_area->layout(), so this layout must stay a QGridLayout.
    auto* grade = new QGridLayout(m_area);
    grade->setContentsMargins(4, 6, 4, 6);
    auto* datas = new QHBoxLayout;
    datas->setSpacing(6);
    datas->addWidget(rotuloInicio);
    datas->addWidget(dtInicio);
    datas->addSpacing(24);
    datas->addWidget(rotuloFim);
    datas->addWidget(dtFim);
    datas->addStretch(1);
    grade->addLayout(datas, 0, 0);
    adicionaArea(m_area);
    setTabOrder(clbCombustiveis, ckTodos);
    setTabOrder(ckTodos, dtInicio->edicao());
    setTabOrder(dtInicio->edicao(), dtFim->edicao());
}

bool ReprocessaPeriodo::completaSelecao(SelecaoReprocesso& selecao)
{
    // Because && short-circuits, the end date is not read at all when the start date fails, and
    // the caller gets false.
    return leData(*dtInicio, QStringLiteral("A partir de"), selecao.de) &&
           leData(*dtFim, QStringLiteral("Até"), selecao.ate);
}

TfrmReprocessaSaldos::TfrmReprocessaSaldos(QWidget* parent)
    : ReprocessaPeriodo(QStringLiteral("frmReprocessaSaldos"), QStringLiteral("Reprocessamento de Saldos"),
                        TipoReprocesso::Saldos, parent)
{
    ckZera = new QCheckBox(QStringLiteral("Ignorar e &zerar perdas e sobras"), m_area);
    ckZera->setObjectName(QStringLiteral("ckZera"));
    // The cast relies on the grid that the ReprocessaPeriodo constructor has already created,
    // since the base constructor runs first.
    static_cast<QGridLayout*>(m_area->layout())->addWidget(ckZera, 1, 0);
    setTabOrder(dtFim->edicao(), ckZera);
}

bool TfrmReprocessaSaldos::completaSelecao(SelecaoReprocesso& selecao)
{
    // The flag is stored before the dates are read, so it is filled even when the base part then
    // returns false.
    selecao.zeraPerdas = ckZera->isChecked();
    return ReprocessaPeriodo::completaSelecao(selecao);
}

TfrmReprocessaVendas::TfrmReprocessaVendas(QWidget* parent)
    : ReprocessaPeriodo(QStringLiteral("frmReprocessaVendas"),
                        QStringLiteral("Reprocessamento do Volume Vendido (Abertura e Fechamento)"),
                        TipoReprocesso::Vendas, parent)
{
}

} // namespace rzt::ui
