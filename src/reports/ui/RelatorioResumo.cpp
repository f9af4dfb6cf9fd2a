/*
 * Provides the window shared by the three report kinds: a period, a station list, a fuel list, and
 * buttons to print, preview or save a PDF. Each output button runs GeraRelatorio through guarded.
 * That reads the controls into a SelecaoRelatorio, lets PreparaRelatorio check it and read the
 * rows, builds the layout with NovoRelatorio and sends it to the chosen output. Choosing a station
 * reloads the fuel list with that station's description field, keeping the chosen fuel when it is
 * still listed. Three subclasses fix the report kind, the title and the minimum size, and only the
 * balance window lets Delete clear the station.
 */
#include "reports/ui/RelatorioResumo.h"

#include "core/Clock.h"
#include "data/DataModule.h"
#include "pages/ui/Saidas.h"
#include "pages/ui/VisualizaPaginas.h"
#include "reports/LayoutsRelatorios.h"
#include "sql/Dataset.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"
#include "widgets/BuscaNaLista.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

// Tab leaves the date for the next control, as in every other field; the
// day, month and year are typed straight through (each part moves on to the
// next when complete) or reached with the arrow keys.
class EditData : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // QDateEdit would use Tab to step between day, month and year. Going straight to QWidget's
    // version makes Tab move focus instead.
    bool focusNextPrevChild(bool proxima) override { return QWidget::focusNextPrevChild(proxima); }
};

QDateEdit* editData(const char* nome)
{
    // Created without a parent; the layout it is added to hands it to the window.
    auto* e = new EditData;
    e->setObjectName(QLatin1String(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

QGroupBox* moldura(const QString& titulo, QLayout* conteudo)
{
    auto* g = new QGroupBox(titulo);
    conteudo->setContentsMargins(6, 4, 6, 4);
    g->setLayout(conteudo);
    return g;
}

} // namespace

TfrmRelatorioResumo::TfrmRelatorioResumo(TipoRelatorio tipo, const QString& titulo, QSize area, QWidget* parent)
    : QWidget(parent), m_tipo(tipo)
{
    setWindowTitle(titulo);
    TdmPrincipal* dm = dmPrincipal();
    // Parented to the window, so it is deleted with it.
    m_qrRelatorio = new sql::Dataset(dm->Banco(), this);
    m_qrRelatorio->setObjectName(QStringLiteral("qrRelatorio"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setSpacing(4);
    auto* barra = new QHBoxLayout;
    btImprime = novoBotaoFerramenta(this, "btImprime", QStringLiteral("&Imprime"), QStyle::SP_DialogApplyButton);
    btVisualiza =
        novoBotaoFerramenta(this, "btVisualiza", QStringLiteral("&Visualiza"), QStyle::SP_FileDialogContentsView);
    btPdf = novoBotaoFerramenta(this, "btPdf", QStringLiteral("&PDF"), QStyle::SP_DialogSaveButton);
    btPdf->setToolTip(QStringLiteral("Grava o relatório num arquivo PDF"));
    btFecha = novoBotaoFerramenta(this, "btFecha", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {btImprime, btVisualiza, btPdf, btFecha})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);

    dtInicial = editData("dtInicial");
    dtFinal = editData("dtFinal");
    auto* periodo = new QHBoxLayout;
    auto* de = new QLabel(QStringLiteral("&De"));
    de->setBuddy(dtInicial);
    auto* ate = new QLabel(QStringLiteral("A&té"));
    ate->setBuddy(dtFinal);
    periodo->addWidget(de);
    periodo->addWidget(dtInicial);
    periodo->addSpacing(12);
    periodo->addWidget(ate);
    periodo->addWidget(dtFinal);
    periodo->addStretch();
    raiz->addWidget(moldura(QStringLiteral("Período"), periodo));

    lkPosto = new QComboBox;
    lkPosto->setObjectName(QStringLiteral("lkPosto"));
    auto* posto = new QVBoxLayout;
    posto->addWidget(lkPosto);
    raiz->addWidget(moldura(QStringLiteral("Selecione o Posto a Imprimir"), posto));

    lkCombustivel = new QComboBox;
    lkCombustivel->setObjectName(QStringLiteral("lkCombustivel"));
    lkCombustivel->view()->setMinimumWidth(500);
    auto* combustivel = new QVBoxLayout;
    combustivel->addWidget(lkCombustivel);
    raiz->addWidget(moldura(QStringLiteral("Selecione o Combustível"), combustivel));
    raiz->addStretch();

    // guarded wraps each output request; the button only chooses the output.
    connect(btImprime, &QToolButton::clicked, this, [this] { guarded([this] { GeraRelatorio(Saida::Impressora); }); });
    connect(btVisualiza, &QToolButton::clicked, this, [this] { guarded([this] { GeraRelatorio(Saida::Tela); }); });
    connect(btPdf, &QToolButton::clicked, this, [this] { guarded([this] { GeraRelatorio(Saida::Pdf); }); });
    connect(btFecha, &QToolButton::clicked, this, &QWidget::close);

    // FormCreate.
    TdmPrincipal::abre(dm->qrPostos());
    TdmPrincipal::abre(dm->qrPesqCombustiveis());
    listaPostos(lkPosto, dm->qrPostos());
    // No station starts selected. This is set before the change signal is connected below, so it
    // does not reload the fuels.
    lkPosto->setCurrentIndex(-1);
    // Filled with the plain description until a station picks its own field.
    carregaCombustiveis(QStringLiteral("Descricao"));
    const QDate hoje = clock().today();
    // The period defaults to the last 30 days up to the clock's today.
    dtInicial->setDate(hoje.addDays(-30));
    dtFinal->setDate(hoje);
    connect(lkPosto, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lkPostoClick(); }); });
    lkPosto->installEventFilter(this);

    // Never smaller than `area`, and fixed so the window cannot be resized.
    setFixedSize(sizeHint().expandedTo(area));
}

TfrmRelatorioResumo::~TfrmRelatorioResumo() = default;

void TfrmRelatorioResumo::carregaCombustiveis(const QString& campo)
{
    // Remembers the chosen fuel's code, or 0 when the list is empty, so it can be chosen again
    // after reloading.
    const qint64 atual = lkCombustivel->count() > 0 ? lkCombustivel->currentData().toLongLong() : 0;
    sql::Dataset& q = dmPrincipal()->qrPesqCombustiveis();
    lkCombustivel->clear();
    for (q.first(); !q.eof(); q.next())
        lkCombustivel->addItem(q.value(campo).toString(), q.value(QStringLiteral("Codigo")).toLongLong());
    // Leaves the shared lookup list at its first row.
    q.first();
    // findData gives -1 when the fuel is gone, and max turns that into the first entry.
    lkCombustivel->setCurrentIndex(std::max(0, lkCombustivel->findData(atual)));
}

void TfrmRelatorioResumo::lkPostoClick()
{
    // Clearing the station (index -1) keeps the fuel list as it is.
    if (lkPosto->currentIndex() < 0) return;
    carregaCombustiveis(dmPrincipal()->CampoCombustivel(lkPosto->currentData().toLongLong()));
}

void TfrmRelatorioResumo::limpaPostoComDelete()
{
    m_deleteLimpaPosto = true;
}

bool TfrmRelatorioResumo::eventFilter(QObject* objeto, QEvent* e)
{
    // Acts only once enabled and only on Delete pressed in the station box. It consumes the key,
    // and the index change it makes runs lkPostoClick, which returns at once.
    if (m_deleteLimpaPosto && objeto == lkPosto && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        lkPosto->setCurrentIndex(-1);
        return true;
    }
    return QWidget::eventFilter(objeto, e);
}

SelecaoRelatorio TfrmRelatorioResumo::selecao() const
{
    SelecaoRelatorio s;
    // The station key is set only when an entry is chosen, leaving it empty for PreparaRelatorio
    // to refuse.
    if (lkPosto->currentIndex() >= 0) s.posto = lkPosto->currentData().toLongLong();
    s.textoPosto = lkPosto->currentText();
    s.combustivel = lkCombustivel->currentData().toInt();
    s.textoCombustivel = lkCombustivel->currentText();
    s.dataInicial = dtInicial->date();
    s.dataFinal = dtFinal->date();
    return s;
}

void TfrmRelatorioResumo::GeraRelatorio(Saida saida)
{
    // Nothing comes back after a message was shown, so there is nothing more to do.
    auto linhas = PreparaRelatorio(*m_qrRelatorio, m_tipo, selecao());
    if (!linhas) return;
    const auto relatorio = NovoRelatorio(std::move(*linhas));
    QWidget* pai = dialogParent(this);
    switch (saida) {
    case Saida::Tela:
        // The preview's print action captures the report by reference. It is valid only because
        // the preview is deleted below, before `relatorio` goes out of scope.
        VisualizaPaginas(pai, *relatorio, [&relatorio](QWidget* w) { ImprimePaginas(w, *relatorio); });
        // The closed preview waits for its deletion; its page views must not
        // outlive the report they draw.
        delete frmVisualizaPaginas.data();
        break;
    case Saida::Pdf:
        // The suggested file name is the report's title, e.g. "Saldo de Vendas.pdf".
        SalvaPdf(pai, *relatorio, QStringLiteral("Gravar o relatório em PDF"), relatorio->titulo() + QStringLiteral(".pdf"));
        break;
    case Saida::Impressora:
        ImprimePaginas(pai, *relatorio);
        break;
    }
}

TfrmImpSCombust::TfrmImpSCombust(QWidget* parent)
    : TfrmRelatorioResumo(TipoRelatorio::Saldo, QStringLiteral("Saldo de Combustível"), {307, 198}, parent)
{
    setObjectName(QStringLiteral("frmImpSCombust"));
    // Only this window lets Delete clear the station.
    limpaPostoComDelete();
}

TfrmImpSVenda::TfrmImpSVenda(QWidget* parent)
    : TfrmRelatorioResumo(TipoRelatorio::Vendas, QStringLiteral("Saldo de Vendas"), {306, 197}, parent)
{
    setObjectName(QStringLiteral("frmImpSVenda"));
}

TfrmImpSRecebimentos::TfrmImpSRecebimentos(QWidget* parent)
    : TfrmRelatorioResumo(TipoRelatorio::Recebimentos, QStringLiteral("Saldo de Recebimentos"), {307, 207}, parent)
{
    setObjectName(QStringLiteral("frmImpSRecebimentos"));
}

} // namespace rzt::ui
