/*
 * Builds and runs the station-cleaning dialog. The constructor lays out a list of checkable
 * station lines and two option boxes, then fills the list from the main data module's qrPostos.
 * Each line keeps its station code as a TInfoPosto in its user data. The delete button asks once
 * per ticked station, calls ExcluiDadosDoPosto with the two option states, then refreshes qrPostos
 * and rebuilds the list.
 */
#include "maintenance/ui/LimpaBanco.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "maintenance/LimpaBanco.h"
#include "widgets/BotaoFerramenta.h"
#include "widgets/Application.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmLimpaBancos::TfrmLimpaBancos(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLimpaBancos"));
    setWindowTitle(QStringLiteral("Limpa Banco"));

    ToolBar1 = novaBarraFerramentas(this);
    btReprocessa = novaAcaoNaBarra(ToolBar1, QStringLiteral("btReprocessa"), QStringLiteral("  &Excluir  "),
                                QStyle::SP_TrashIcon, QSize(50, 52));
    btFecha = novaAcaoNaBarra(ToolBar1, QStringLiteral("btFecha"), QStringLiteral("&Sair"),
                           QStyle::SP_DialogCloseButton, QSize(50, 52));

    auto* postos = new QGroupBox(QStringLiteral("Selecione os postos"), this);
    lvPostos = new QTreeWidget(postos);
    lvPostos->setObjectName(QStringLiteral("lvPostos"));
    lvPostos->setColumnCount(1);
    lvPostos->setHeaderLabels({QStringLiteral("Posto")});
    lvPostos->setColumnWidth(0, 244);
    lvPostos->setRootIsDecorated(false);
    lvPostos->setUniformRowHeights(true);
    lvPostos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPostos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPostos->setAlternatingRowColors(true);
    (new QVBoxLayout(postos))->addWidget(lvPostos);

    auto* opcoes = new QGroupBox(QStringLiteral("Selecione as opções a serem excluídas"), this);
    ckLancamentos = new QCheckBox(QStringLiteral("&Lançamentos do(s) posto(s) selecionado(s)"), opcoes);
    ckLancamentos->setObjectName(QStringLiteral("ckLancamentos"));
    ckPostos = new QCheckBox(QStringLiteral("Cadastro do(s) &Posto(s) selecionados"), opcoes);
    ckPostos->setObjectName(QStringLiteral("ckPostos"));
    auto* opcoesLayout = new QVBoxLayout(opcoes);
    opcoesLayout->addWidget(ckLancamentos);
    opcoesLayout->addWidget(ckPostos);

    auto* layout = new QVBoxLayout(this);
    // No top or side margins, so the tool bar sits against the window edges; the body layout adds
    // the 6-pixel sides instead.
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(ToolBar1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addWidget(postos, 1);
    body->addWidget(opcoes);
    layout->addLayout(body, 1);
    // At least the classic 302 x 387; wider where the font needs it.
    const QSize hint = sizeHint();
    // Example: with a size hint of 280 x 410 the window becomes 302 x 410 and cannot be resized
    // afterwards.
    setFixedSize(std::max(302, hint.width()), std::max(387, hint.height()));

    // ckPostos reacts to clicked, which fires on user clicks rather than on setChecked, so
    // changing its state from code does not run ckPostosClick.
    connect(btReprocessa, &QAction::triggered, this, [this] { guarded([this] { btReprocessaClick(); }); });
    connect(btFecha, &QAction::triggered, this, [this] { guarded([this] { btFechaClick(); }); });
    connect(ckPostos, &QCheckBox::clicked, this, [this] { guarded([this] { ckPostosClick(); }); });

    // FormCreate.
    PreencheLista();
}

void TfrmLimpaBancos::ckPostosClick()
{
    // Ticking Posto(s) ticks Lançamentos and locks it; unticking Posto(s) clears Lançamentos and
    // unlocks it.
    ckLancamentos->setChecked(ckPostos->isChecked());
    ckLancamentos->setEnabled(!ckPostos->isChecked());
}

void TfrmLimpaBancos::PreencheLista()
{
    // Cleared first so that a refill after a deletion does not duplicate lines; without a data
    // module the list stays empty.
    lvPostos->clear();
    TdmPrincipal* dm = dmPrincipal();
    if (!dm) return;
    for (const PostoParaLimpeza& p : PostosParaLimpeza(dm->qrPostos())) {
        auto* item = new QTreeWidgetItem(lvPostos, {p.texto});
        // The tick, not the row selection, decides which stations btReprocessaClick handles.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The station code travels as a TInfoPosto in Qt::UserRole, which needs the
        // Q_DECLARE_METATYPE in the header.
        item->setData(0, Qt::UserRole, QVariant::fromValue(TInfoPosto{p.codigo}));
    }
}

void TfrmLimpaBancos::btReprocessaClick()
{
    // Ticked lines are gathered first, in list order, so the option check below knows whether any
    // station is involved.
    QList<QTreeWidgetItem*> marcados;
    for (int i = 0; i < lvPostos->topLevelItemCount(); ++i)
        if (lvPostos->topLevelItem(i)->checkState(0) == Qt::Checked) marcados << lvPostos->topLevelItem(i);
    // Asking for each station and then deleting nothing would look like work done.
    if (!marcados.isEmpty() && !ckLancamentos->isChecked() && !ckPostos->isChecked()) {
        showMessage(QStringLiteral("Selecione o que excluir: os lançamentos ou o cadastro do(s) posto(s)."),
                    QStringLiteral("Atenção"), MessageIcon::Warning);
        return;
    }
    // With nothing ticked the loop is skipped, yet qrPostos is still refreshed and the list
    // rebuilt.
    TdmPrincipal* dm = dmPrincipal();
    if (!dm) return;
    for (QTreeWidgetItem* item : std::as_const(marcados)) {
        const QString texto = QLatin1Char('"') + item->text(0) + QLatin1Char('"');
        // Answering No skips only this station; the loop goes on with the next ticked one.
        if (showMessage(QStringLiteral("Deseja realmente excluir TODOS os dados do posto ") + texto +
                            QLatin1Char('?'),
                        QStringLiteral("Confirma?"), MessageIcon::Question, Yes | No) != Yes)
            continue;
        // The code is read back from the line's user data; both check boxes are read at this
        // point, so a change made between prompts applies to the later stations.
        ExcluiDadosDoPosto(dm->Banco(), item->data(0, Qt::UserRole).value<TInfoPosto>().PostoID,
                           ckLancamentos->isChecked(), ckPostos->isChecked());
        showMessage(QStringLiteral("Registros do posto ") + texto + QStringLiteral(" excluídos com êxito!"),
                    QStringLiteral("Concluído!"), MessageIcon::Information);
    }
    // The other windows' station lists follow.
    sql::Dataset& qrPostos = dm->qrPostos();
    // An inactive qrPostos is not refreshed; PreencheLista reads it either way.
    if (qrPostos.isActive()) qrPostos.refresh();
    // The rebuilt list has no line ticked.
    PreencheLista();
}

} // namespace rzt::ui
