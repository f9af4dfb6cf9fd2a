/*
 * Builds the common reprocessing window and drives a Reprocessamento from its button. The window
 * has a toolbar, a station list, a fuel check list, a slot for the subclass's own fields and a
 * progress bar. A click gathers the selection: the current station, the ticked fuel codes, then
 * completaSelecao from the subclass. The run then checks the selection and selects its rows, and
 * continua is called in slices with events pumped between them, so Interromper, Escape and the
 * close button can set m_interromper. The closing box comes after the widgets are enabled again,
 * and a close asked for during the run happens only then.
 */
#include "reprocess/ui/ReprocessaBase.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

QToolButton* botao(QWidget* pai, const char* nome, const QString& texto, QStyle::StandardPixmap icone,
                   const QString& dica)
{
    QToolButton* b = novoBotaoFerramenta(pai, nome, texto, icone, 70);
    b->setToolTip(dica);
    return b;
}

} // namespace

ReprocessaBase::ReprocessaBase(const QString& nome, const QString& titulo, TipoReprocesso tipo,
                               QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_tipo(tipo)
{
    setObjectName(nome);
    setWindowTitle(titulo);

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setFrameShape(QFrame::StyledPanel);
    btReprocessa = botao(barra, "btReprocessa", QStringLiteral("&Reprocessa"), QStyle::SP_BrowserReload,
                         QStringLiteral("Reprocessa os lançamentos selecionados"));
    btInterrompe = botao(barra, "btInterrompe", QStringLiteral("&Interromper"), QStyle::SP_MediaStop,
                         QStringLiteral("Interrompe o reprocessamento; os lançamentos já reprocessados "
                                        "ficam gravados"));
    btSair = botao(barra, "btSair", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton,
                   QStringLiteral("Fecha esta janela"));
    // Interromper is enabled only while a run is on; setExecutando switches it against Reprocessa.
    btInterrompe->setEnabled(false);
    auto* linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(2, 2, 2, 2);
    linhaBarra->setSpacing(0);
    linhaBarra->addWidget(btReprocessa);
    linhaBarra->addWidget(btInterrompe);
    linhaBarra->addStretch(1);
    linhaBarra->addWidget(btSair);

    auto* grupoPosto = new QGroupBox(QStringLiteral("Selecione o P&osto"), this);
    grupoPosto->setObjectName(QStringLiteral("gbPosto"));
    lbPostos = new QListWidget(grupoPosto);
    lbPostos->setObjectName(QStringLiteral("lbPostos"));
    lbPostos->setMinimumWidth(300);
    (new QVBoxLayout(grupoPosto))->addWidget(lbPostos);

    auto* grupoCombustivel = new QGroupBox(QStringLiteral("Selecione o &Combustível"), this);
    grupoCombustivel->setObjectName(QStringLiteral("gbCombustivel"));
    clbCombustiveis = new QTableWidget(0, 1, grupoCombustivel);
    clbCombustiveis->setObjectName(QStringLiteral("clbCombustiveis"));
    clbCombustiveis->setHorizontalHeaderLabels({QStringLiteral("Combustível")});
    clbCombustiveis->horizontalHeader()->setStretchLastSection(true);
    clbCombustiveis->verticalHeader()->hide();
    clbCombustiveis->verticalHeader()->setDefaultSectionSize(20);
    clbCombustiveis->setShowGrid(true);
    clbCombustiveis->setSelectionMode(QAbstractItemView::SingleSelection);
    clbCombustiveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    clbCombustiveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    clbCombustiveis->setTabKeyNavigation(false);
    clbCombustiveis->setMinimumWidth(300);
    ckTodos = new QCheckBox(QStringLiteral("Selecionar &todos"), grupoCombustivel);
    ckTodos->setObjectName(QStringLiteral("ckTodos"));
    auto* colunaCombustivel = new QVBoxLayout(grupoCombustivel);
    colunaCombustivel->addWidget(clbCombustiveis);
    colunaCombustivel->addWidget(ckTodos);

    auto* listas = new QHBoxLayout;
    listas->addWidget(grupoPosto, 1);
    listas->addWidget(grupoCombustivel, 1);

    // Subclasses put their own fields here through adicionaArea, between the lists and the bar.
    m_areaPropria = new QVBoxLayout;

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 1 keeps the empty bar still; a range of 0 to 0 would make Qt show a busy
    // animation.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(18);
    // a row of lit segments
    ProgressBar1->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #555; background: #102010; padding: 1px; }"
                       "QProgressBar::chunk { background: #33dd33; width: 7px; margin-right: 2px; }"));

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 6, 8, 8);
    corpo->addLayout(listas, 1);
    corpo->addLayout(m_areaPropria);
    corpo->addWidget(ProgressBar1);

    auto* janela = new QVBoxLayout(this);
    janela->setContentsMargins(0, 0, 0, 0);
    janela->setSpacing(0);
    janela->addWidget(barra);
    janela->addLayout(corpo, 1);
    resize(660, 440);

    // These widgets are disabled as a group during a run; adicionaArea appends the subclass's
    // areas to the list.
    m_selecao = {grupoPosto, grupoCombustivel};

    connect(btReprocessa, &QToolButton::clicked, this, [this] { guarded([this] { btReprocessaClick(); }); });
    connect(btInterrompe, &QToolButton::clicked, this, [this] { guarded([this] { btInterrompeClick(); }); });
    connect(btSair, &QToolButton::clicked, this, [this] { guarded([this] { close(); }); });
    connect(lbPostos, &QListWidget::currentRowChanged, this,
            [this] { guarded([this] { lbPostosClick(); }); });
    connect(ckTodos, &QCheckBox::clicked, this, [this] { guarded([this] { ckTodosClick(); }); });

    // Only stations are listed here; the fuel list is filled when a station becomes current.
    montaLista();
}

ReprocessaBase::~ReprocessaBase() = default;

void ReprocessaBase::montaLista()
{
    TdmPrincipal* dm = dmPrincipal();
    // Without the data module both lists stay empty.
    if (!dm) return;
    TdmPrincipal::abre(dm->qrPostos());
    TdmPrincipal::abre(dm->qrCombustiveis());
    sql::Dataset& postos = dm->qrPostos();
    // Signals are blocked so filling the list cannot trigger lbPostosClick before the window is
    // ready.
    const QSignalBlocker quieto(lbPostos);
    for (postos.first(); !postos.eof(); postos.next()) {
        auto* item = new QListWidgetItem(postos.field(QStringLiteral("Posto")).asString(), lbPostos);
        // The station code is kept in UserRole; selecionaPosto and btReprocessaClick read it back
        // from there.
        item->setData(Qt::UserRole, postos.field(QStringLiteral("Codigo")).asInteger());
    }
}

void ReprocessaBase::lbPostosClick()
{
    // Emptied first, so a missing current item or data module leaves the list empty and no old
    // ticks carry over to the next station.
    clbCombustiveis->setRowCount(0);
    QListWidgetItem* posto = lbPostos->currentItem();
    TdmPrincipal* dm = dmPrincipal();
    if (!posto || !dm) return;
    // the station reached by the keyboard shows as chosen
    posto->setSelected(true);
    // The text shown for each fuel is read from the column that CampoCombustivel gives for this
    // station's code.
    const QString campo = dm->CampoCombustivel(posto->data(Qt::UserRole).toLongLong());
    sql::Dataset& combustiveis = dm->qrCombustiveis();
    for (combustiveis.first(); !combustiveis.eof(); combustiveis.next()) {
        auto* item = new QTableWidgetItem(combustiveis.field(campo).asString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every fuel starts unticked, and ckTodos is not applied again when the station changes.
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(TCombustivel{
                                        int(combustiveis.field(QStringLiteral("Codigo")).asInteger())}));
        const int linha = clbCombustiveis->rowCount();
        clbCombustiveis->insertRow(linha);
        clbCombustiveis->setItem(linha, 0, item);
    }
    // The first row becomes current so keyboard use starts at the top of the list.
    if (clbCombustiveis->rowCount() > 0) clbCombustiveis->setCurrentCell(0, 0);
}

void ReprocessaBase::ckTodosClick()
{
    // Applies the box's new state to every row; ticking rows one by one afterwards does not change
    // ckTodos.
    const Qt::CheckState estado = ckTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < clbCombustiveis->rowCount(); ++i)
        clbCombustiveis->item(i, 0)->setCheckState(estado);
}

void ReprocessaBase::adicionaArea(QWidget* area)
{
    m_areaPropria->addWidget(area);
    m_selecao << area;
}

void ReprocessaBase::selecionaPosto(qint64 codigo)
{
    for (int i = 0; i < lbPostos->count(); ++i)
        if (lbPostos->item(i)->data(Qt::UserRole).toLongLong() == codigo) lbPostos->setCurrentRow(i);
}

void ReprocessaBase::marcaCombustivel(int codigo, bool marcado)
{
    // Only rows of the current fuel list are touched, so selecionaPosto has to come first.
    for (int i = 0; i < clbCombustiveis->rowCount(); ++i)
        if (combustivel(i).Codigo == codigo)
            clbCombustiveis->item(i, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

TCombustivel ReprocessaBase::combustivel(int linha) const
{
    const QTableWidgetItem* item = clbCombustiveis->item(linha, 0);
    // An empty cell gives a default TCombustivel instead of failing.
    return item ? item->data(Qt::UserRole).value<TCombustivel>() : TCombustivel{};
}

void ReprocessaBase::btReprocessaClick()
{
    if (m_executando) return;
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    antesDeReprocessar();

    SelecaoReprocesso selecao;
    if (QListWidgetItem* posto = lbPostos->currentItem())
        selecao.posto = posto->data(Qt::UserRole).toLongLong();
    for (int i = 0; i < clbCombustiveis->rowCount(); ++i)
        if (clbCombustiveis->item(i, 0)->checkState() == Qt::Checked)
            selecao.combustiveis << combustivel(i).Codigo;
    // completaSelecao adds the subclass's fields and can stop the click here, before any run is
    // made.
    if (!completaSelecao(selecao)) return;

    Reprocessamento run(dmPrincipal()->Banco(), m_tipo, selecao);
    // On false the run has already shown its box, for a missing choice or for no rows, and nothing
    // was written.
    if (!run.inicia()) return;
    // max with 1 keeps the range from becoming 0 to 0, which would show a busy bar.
    ProgressBar1->setRange(0, std::max(run.total(), 1));
    {
        setExecutando(true);
        // setExecutando(false) runs even when continua throws, so the window never stays locked;
        // the run's destructor then commits the rows done.
        const auto fim = qScopeGuard([this] { setExecutando(false); });
        bool mais = true;
        // m_interromper is read after each slice, so a stop request takes effect within about one
        // slice.
        while (mais && !m_interromper) {
            mais = run.continua(fatia);
            ProgressBar1->setValue(run.feitos());
            // AllEvents lets clicks through, which is how Interromper and the close button reach
            // the flags; the disabled widgets keep the selection from changing during the run.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    // the closing box comes with the window usable again
    run.conclui();
    // A close asked for during the run is carried out only now, after conclui has committed the
    // rows and shown its box.
    if (m_fecharAoTerminar) close();
}

void ReprocessaBase::btInterrompeClick()
{
    // Only sets the flag; the loop in btReprocessaClick stops at the end of the current slice.
    if (m_executando) m_interromper = true;
}

void ReprocessaBase::setExecutando(bool sim)
{
    m_executando = sim;
    // Each new run starts with both requests cleared, so a stop or close from an earlier run
    // cannot carry over.
    if (sim) m_interromper = m_fecharAoTerminar = false;
    btReprocessa->setEnabled(!sim);
    btInterrompe->setEnabled(sim);
    for (QWidget* w : std::as_const(m_selecao))
        w->setEnabled(!sim);
    if (sim) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void ReprocessaBase::perguntaInterrupcao(bool fechar)
{
    // A stop already asked for is not asked again; a later close request is only added to it.
    if (m_interromper) {
        m_fecharAoTerminar = m_fecharAoTerminar || fechar;
        return;
    }
    if (showMessage(QStringLiteral("Deseja interromper o reprocessamento?\r"
                                   "Os lançamentos já reprocessados ficam gravados."),
                    QStringLiteral("Confirmação"), MessageIcon::Question, Yes | No, No) != Yes)
        return;
    m_interromper = true;
    // fechar decides whether btReprocessaClick closes the window after conclui.
    m_fecharAoTerminar = fechar;
}

void ReprocessaBase::reject()
{
    if (m_executando) {
        // Escape during a run becomes the stop question instead of closing the window.
        perguntaInterrupcao(true);
        return;
    }
    QDialog::reject();
}

void ReprocessaBase::closeEvent(QCloseEvent* e)
{
    if (m_executando) {
        // The close is refused for now; if the user agrees to stop, btReprocessaClick closes the
        // window after conclui.
        e->ignore();
        perguntaInterrupcao(true);
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace rzt::ui
