/*
 * Searches the movement rows and returns the one the user picks. btPesquisarClick checks the
 * period, builds the criteria from the widgets, has MontaPesquisa prepare qrPesq and opens it.
 * ResultadoPesquisa then feeds the query to the grid in batches as it scrolls, turning station and
 * fuel codes into captions from the shared lookups. Picking a row moves qrPesq back to that row's
 * code and accepts the dialog, and escolha reads fuel, station and date from wherever qrPesq
 * stands. reject closes the query, so escolha then has nothing to return.
 */
#include "movement/ui/PesqLanctos.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "movement/PesquisaLancamentos.h"
#include "sql/Dataset.h"
#include "widgets/Application.h"
#include "widgets/BarraPesquisa.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

// The rows of qrPesq as the grid shows them, read from the query as the
// grid scrolls, with the station and fuel captions looked up.
class ResultadoPesquisa : public QAbstractTableModel
{
public:
    explicit ResultadoPesquisa(sql::Dataset& q, QObject* parent) : QAbstractTableModel(parent), m_q(q) {}

    struct Linha
    {
        QVariant codigo;
        QStringList colunas;
    };

    // Starts over on the query just opened (or closed).
    void recarrega()
    {
        // Must run after the query is opened or closed, because the rows already read belong to
        // the query as it was before.
        beginResetModel();
        m_linhas.clear();
        m_postos.clear();
        m_combustiveis.clear();
        TdmPrincipal* dm = dmPrincipal();
        // Builds one caption table per lookup. A lookup that is not open is skipped, and its
        // captions show blank. Walking the shared list moves its cursor, so the saved key puts
        // other users of the list back on their row; with no current row the list is left at its
        // end.
        for (auto [lista, campo, destino] :
             {std::tuple{&dm->qrPostos(), "Posto", &m_postos},
              std::tuple{&dm->qrCombustiveis(), "Descricao", &m_combustiveis}}) {
            if (!lista->isActive()) continue;
            const QVariant marca = lista->key();
            for (lista->first(); !lista->eof(); lista->next())
                destino->insert(lista->value(QStringLiteral("Codigo")).toLongLong(),
                                lista->value(QLatin1String(campo)).toString());
            if (!marca.isNull()) lista->gotoKey(marca);
        }
        endResetModel();
        // Reads the first batch at once, so rowCount right after a search already counts up to 200
        // rows; btPesquisarClick relies on this to select row 0.
        if (canFetchMore({})) fetchMore({});
    }

    // Returns nullptr for an index outside the rows read so far.
    const Linha* linha(int i) const { return i >= 0 && i < m_linhas.size() ? &m_linhas[i] : nullptr; }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_linhas.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // value() turns a missing column into an empty text.
        return m_linhas[index.row()].colunas.value(index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        static const QStringList titulos{QStringLiteral("Posto"), QStringLiteral("Combustível"),
                                         QStringLiteral("Data"),  QStringLiteral("NF1"),
                                         QStringLiteral("NF2"),   QStringLiteral("NF3"),
                                         QStringLiteral("NF4")};
        return titulos.value(section);
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        // A closed query never has more, so the grid stops asking.
        return !parent.isValid() && m_q.isActive() && !m_q.eof();
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid()) return;
        QList<Linha> novas;
        // Reads up to 200 rows from the query's current position and moves the shared cursor along
        // with them. Afterwards qrPesq stands past the last row shown, which is why grdPesqEscolhe
        // has to go back by key. Codes missing from the caption tables show blank.
        for (int n = 0; n < 200 && !m_q.eof(); ++n, m_q.next()) {
            Linha l;
            l.codigo = m_q.value(QStringLiteral("Codigo"));
            l.colunas << m_postos.value(m_q.value(QStringLiteral("Posto")).toLongLong())
                      << m_combustiveis.value(m_q.value(QStringLiteral("Combustivel")).toLongLong())
                      << m_q.value(QStringLiteral("Data")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
            for (int i = 1; i <= 4; ++i)
                l.colunas << m_q.value(QStringLiteral("NF%1").arg(i)).toString();
            novas << l;
        }
        if (novas.isEmpty()) return;
        // New rows go at the end: with 200 already read and 37 new, rows 200 to 236 are inserted.
        beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size() + novas.size() - 1));
        m_linhas << novas;
        endInsertRows();
    }

private:
    sql::Dataset& m_q;
    QList<Linha> m_linhas;
    QHash<qint64, QString> m_postos;
    QHash<qint64, QString> m_combustiveis;
};

namespace {

// The masked field shows placeholder characters while empty, so an end of the period counts as
// typed only when it holds a digit.
bool temDigito(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit()) return true;
    return false;
}

QDate leData(QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    // A half-typed date, or one not on the calendar, throws rather than returning an invalid date.
    if (!d.isValid()) throw sql::DatabaseError(QStringLiteral("'%1' não é uma data válida.").arg(e->text()));
    return d;
}

// A list over a shared lookup with a blank first entry: no criterion.
void preencheLista(QComboBox* c, sql::Dataset& lista, const QString& campo)
{
    // Opens the shared list before reading it. Index 0 is the blank entry, and the item data is
    // the code. The list's cursor is put back afterwards, as in recarrega.
    TdmPrincipal::abre(lista);
    c->addItem(QString());
    const QVariant marca = lista.key();
    for (lista.first(); !lista.eof(); lista.next())
        c->addItem(lista.value(campo).toString(), lista.value(QStringLiteral("Codigo")).toLongLong());
    if (!marca.isNull()) lista.gotoKey(marca);
}

} // namespace

TfrmPesqLanctos::TfrmPesqLanctos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPesqLanctos"));
    setWindowTitle(QStringLiteral("Pesquisa de Lançamentos"));
    TdmPrincipal* dm = dmPrincipal();
    // The dialog owns its own query on the main database, and the grid model reads from it by
    // reference.
    m_qrPesq = new sql::Dataset(dm->Banco(), this);
    m_qrPesq->setObjectName(QStringLiteral("qrPesq"));

    auto* raiz = new QVBoxLayout(this);
    auto* barra = new BarraPesquisa(
        this, [this] { btPesquisarClick(); }, [this] { reject(); });
    btPesquisar = barra->btPesquisar;
    btFechar = barra->btFechar;
    raiz->addWidget(barra);

    auto* criterios = new QGridLayout;
    cblkPosto = new QComboBox;
    cblkPosto->setObjectName(QStringLiteral("cblkPosto"));
    cblkPosto->setMinimumWidth(360);
    cblkCombustivel = new QComboBox;
    cblkCombustivel->setObjectName(QStringLiteral("cblkCombustivel"));
    cblkCombustivel->setMinimumWidth(360);
    preencheLista(cblkPosto, dm->qrPostos(), QStringLiteral("Posto"));
    preencheLista(cblkCombustivel, dm->qrCombustiveis(), QStringLiteral("Descricao"));
    criterios->addWidget(new QLabel(QStringLiteral("Posto")), 0, 0);
    criterios->addWidget(cblkPosto, 1, 0);
    criterios->addWidget(new QLabel(QStringLiteral("Combustível")), 2, 0);
    criterios->addWidget(cblkCombustivel, 3, 0);

    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* p = new QGridLayout(periodo);
    txtDe = new QLineEdit;
    txtDe->setObjectName(QStringLiteral("txtDe"));
    txtAte = new QLineEdit;
    txtAte->setObjectName(QStringLiteral("txtAte"));
    for (QLineEdit* e : {txtDe, txtAte}) {
        // '_' marks the places still to type; temDigito depends on that.
        e->setInputMask(QStringLiteral("00/00/0000;_"));
        e->setFixedWidth(90);
    }
    p->addWidget(new QLabel(QStringLiteral("De")), 0, 0);
    p->addWidget(txtDe, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("Até")), 1, 0);
    p->addWidget(txtAte, 1, 1);
    criterios->addWidget(periodo, 0, 1, 4, 1);

    txtNF = new QLineEdit;
    txtNF->setObjectName(QStringLiteral("txtNF"));
    txtNF->setMaxLength(50);
    txtNF->setFixedWidth(150);
    auto* nota = new QVBoxLayout;
    nota->addWidget(new QLabel(QStringLiteral("Nº Nota Fiscal")));
    nota->addWidget(txtNF);
    nota->addStretch();
    criterios->addLayout(nota, 0, 2, 4, 1);
    criterios->setColumnStretch(3, 1);
    raiz->addLayout(criterios);

    raiz->addWidget(novaDicaPesquisa(this));

    grdPesq = new QTableView;
    grdPesq->setObjectName(QStringLiteral("grdPesq"));
    m_modelo = new ResultadoPesquisa(*m_qrPesq, this);
    grdPesq->setModel(m_modelo);
    grdPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesq->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPesq->verticalHeader()->setDefaultSectionSize(grdPesq->fontMetrics().height() + 6);
    grdPesq->verticalHeader()->hide();
    for (auto [coluna, largura] : {std::pair{0, 270}, {1, 240}, {2, 85}, {3, 78}, {4, 78}, {5, 78}, {6, 78}})
        grdPesq->setColumnWidth(coluna, largura);
    grdPesq->installEventFilter(this);
    // Double-click runs through guarded, like Enter in the event filter.
    connect(grdPesq, &QTableView::doubleClicked, this, [this] { guarded([this] { grdPesqEscolhe(); }); });
    raiz->addWidget(grdPesq, 1);

    resize(960, 520);
}

TfrmPesqLanctos::~TfrmPesqLanctos() = default;

void TfrmPesqLanctos::btPesquisarClick()
{
    const bool de = temDigito(txtDe->text());
    const bool ate = temDigito(txtAte->text());
    // ValidaPeriodo receives only whether each end was typed, and a message back stops the search.
    if (const auto erro = ValidaPeriodo(de, ate)) {
        showMessage(*erro, QStringLiteral("Atenção"), MessageIcon::Information);
        return;
    }
    CriteriosPesquisa c;
    // Index 0 is the blank entry, meaning no criterion.
    if (cblkPosto->currentIndex() > 0) c.posto = cblkPosto->currentData().toLongLong();
    if (cblkCombustivel->currentIndex() > 0) c.combustivel = cblkCombustivel->currentData().toInt();
    // The dates are read only when both ends have digits. leData can throw here, before
    // MontaPesquisa, so the query and grid are left as they were.
    if (de && ate) {
        c.de = leData(txtDe);
        c.ate = leData(txtAte);
    }
    c.notaFiscal = txtNF->text();
    MontaPesquisa(c, *m_qrPesq);
    try {
        m_qrPesq->open();
    } catch (...) {
        m_modelo->recarrega();
        throw;
    }
    m_modelo->recarrega();
    // Row 0 is selected and the grid takes the keyboard, so Enter picks at once.
    if (m_modelo->rowCount({}) > 0) {
        grdPesq->selectRow(0);
        grdPesq->setFocus();
    }
}

void TfrmPesqLanctos::grdPesqEscolhe()
{
    // With no result there is nothing to pick, and the dialog stays open.
    if (!m_qrPesq->isActive() || m_qrPesq->isEmpty()) return;
    // With no current cell, row 0 is used. An index the model does not have leaves qrPesq where it
    // is, and the dialog still accepts.
    const int linha = grdPesq->currentIndex().isValid() ? grdPesq->currentIndex().row() : 0;
    if (const auto* l = m_modelo->linha(linha)) m_qrPesq->gotoKey(l->codigo);
    accept();
}

std::optional<QVariantMap> TfrmPesqLanctos::escolha() const
{
    // The end-of-file check covers a query whose cursor went past its last row while the grid read
    // batches.
    if (!m_qrPesq->isActive() || m_qrPesq->isEmpty() || m_qrPesq->eof()) return std::nullopt;
    return QVariantMap{{QStringLiteral("Combustivel"), m_qrPesq->value(QStringLiteral("Combustivel"))},
                       {QStringLiteral("Posto"), m_qrPesq->value(QStringLiteral("Posto"))},
                       {QStringLiteral("Data"), m_qrPesq->value(QStringLiteral("Data"))}};
}

void TfrmPesqLanctos::reject()
{
    // Closing makes escolha empty, and recarrega then shows an empty grid because canFetchMore is
    // false.
    m_qrPesq->close();
    m_modelo->recarrega();
    QDialog::reject();
}

bool TfrmPesqLanctos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdPesq && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter in the grid is consumed here, so it picks the row instead of going on to the
        // dialog. Other keys take their usual path.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            guarded([this] { grdPesqEscolhe(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rzt::ui
