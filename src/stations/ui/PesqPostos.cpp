/*
 * A search dialog and its table model. On the first show, and on each search, btPesquisarClick()
 * builds the statement from the criterion widgets through MontaPesquisaPostos(). It then reopens
 * the dialog's own query through AbrePesquisa() and copies every row into ModeloPesqPostos, which
 * keeps the text of each result column and the station code. Choosing a row moves the query to
 * that code and accepts the dialog; the caller then reads the current record of qrPesq().
 * Rejecting closes the query, so the caller finds no choice.
 */
#include "stations/ui/PesqPostos.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "stations/CadastroPostos.h"
#include "stations/PesquisaPostos.h"
#include "widgets/Application.h"
#include "widgets/BarraPesquisa.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

// The clearing is wrapped in a model reset, so views drop their indexes. An inactive query leaves
// the model empty.
void ModeloPesqPostos::carrega(sql::Dataset& q)
{
    beginResetModel();
    m_linhas.clear();
    m_codigos.clear();
    if (q.isActive()) {
        for (q.first(); !q.eof(); q.next()) {
            QStringList linha;
            for (const ColunaResultado& c : ColunasPesqPostos())
                linha << q.value(c.campo).toString();
            m_linhas.push_back(linha);
            // The code is kept as a number beside the text, so escolhe() can hand it straight to
            // gotoKey().
            m_codigos.push_back(q.value(QStringLiteral("Codigo")).toLongLong());
        }
        // After reading every row the query goes back to its first row, which matches the first
        // list row selected after a search.
        q.first();
    }
    endResetModel();
}

qint64 ModeloPesqPostos::codigo(int linha) const
{
    // Gives -1 for any row outside the model, including the -1 of an invalid index.
    return linha >= 0 && linha < int(m_codigos.size()) ? m_codigos[linha] : -1;
}

int ModeloPesqPostos::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloPesqPostos::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColunasPesqPostos().size());
}

QVariant ModeloPesqPostos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0) // the code, a number
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // QStringList::value() gives an empty string for a column the row lacks, instead of reading
    // past its end.
    return m_linhas[index.row()].value(index.column());
}

QVariant ModeloPesqPostos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return ColunasPesqPostos().at(section).titulo;
}

namespace {

// Widths of the result columns, in characters.
constexpr int kLargurasResultado[] = {6, 30, 28, 18, 9, 13, 18, 18, 14, 10, 12, 3, 25, 12, 25, 14};

} // namespace

TfrmPesqPostos::TfrmPesqPostos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPesqPostos"));
    setWindowTitle(QStringLiteral("Pesquisa de Postos"));
    setModal(true);
    // The query runs on the main database connection and is owned by the dialog through the
    // unique_ptr.
    m_qrPesq = std::make_unique<sql::Dataset>(dmPrincipal()->Banco());

    auto* barra = new BarraPesquisa(
        this, [this] { btPesquisarClick(); }, [this] { btFecharClick(); });
    btPesquisar = barra->btPesquisar;
    btFechar = barra->btFechar;

    auto* painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(8, 6, 8, 6);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(1);
    constexpr int kPorLinha = 4;
    const auto& lista = CriteriosPesqPostos();
    for (int i = 0; i < kTotalCriterios; ++i) {
        const CriterioPesquisa& c = lista[i];
        QWidget* campo = nullptr;
        // An Igual criterion gets a combo of states whose first item is empty; an empty value adds
        // no condition to the search.
        if (c.teste == TesteCriterio::Igual) {
            cbEstado = new QComboBox(painel);
            cbEstado->addItem(QString());
            cbEstado->addItems(EstadosBrasileiros());
            campo = cbEstado;
        } else {
            campo = new QLineEdit(painel);
        }
        // The "txt" + column name lets criterio() find the edit again. The event filter makes
        // Enter in a field start a search.
        campo->setObjectName(QStringLiteral("txt") + c.coluna);
        campo->installEventFilter(this);
        criterios << campo;
        auto* rotulo = new QLabel(c.rotulo, painel);
        rotulo->setBuddy(campo);
        // Four criteria per row, each taking two grid rows with the caption above the field. For
        // example, criterion 5 goes to rows 2 and 3 in column 1.
        const int linha = (i / kPorLinha) * 2;
        const int coluna = i % kPorLinha;
        grade->addWidget(rotulo, linha, coluna);
        grade->addWidget(campo, linha + 1, coluna);
        grade->setRowMinimumHeight(linha + 1, campo->sizeHint().height() + 4);
    }

    lblDica = novaDicaPesquisa(this);

    m_modelo = new ModeloPesqPostos(this);
    grdPesq = new QTableView(this);
    grdPesq->setObjectName(QStringLiteral("grdPesq"));
    grdPesq->setModel(m_modelo);
    grdPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesq->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPesq->setTabKeyNavigation(false);
    grdPesq->verticalHeader()->hide();
    grdPesq->verticalHeader()->setDefaultSectionSize(grdPesq->fontMetrics().height() + 4);
    grdPesq->setWordWrap(false);
    const int letra = grdPesq->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < int(std::size(kLargurasResultado)); ++i)
        grdPesq->horizontalHeader()->resizeSection(i, kLargurasResultado[i] * letra + 10);
    grdPesq->installEventFilter(this);
    connect(grdPesq, &QTableView::doubleClicked, this, [this] { guarded([this] { escolhe(); }); });

    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(4, 4, 4, 4);
    tudo->setSpacing(4);
    tudo->addWidget(barra);
    tudo->addWidget(painel);
    tudo->addWidget(lblDica);
    tudo->addWidget(grdPesq, 1);
    resize(820, 560);
}

TfrmPesqPostos::~TfrmPesqPostos() = default;

QLineEdit* TfrmPesqPostos::criterio(const QString& coluna) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt") + coluna);
}

// One value per criterion, in the same order as criterios, which was filled in the order of
// CriteriosPesqPostos(). MontaPesquisaPostos() reads the values by position.
QStringList TfrmPesqPostos::valores() const
{
    QStringList out;
    for (QWidget* w : criterios) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out << e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            out << c->currentText();
        else
            out << QString();
    }
    return out;
}

void TfrmPesqPostos::btPesquisarClick()
{
    const PesquisaPostos pesquisa = MontaPesquisaPostos(valores());
    // The query is closed and the model emptied before the error test, so a search that can't run
    // leaves an empty list rather than the previous result.
    m_qrPesq->close();
    m_modelo->carrega(*m_qrPesq);
    if (!pesquisa.erro.isEmpty()) {
        showMessage(pesquisa.erro, QStringLiteral("Atenção"), MessageIcon::Warning);
        if (QLineEdit* codigo = criterio(QStringLiteral("Codigo"))) codigo->setFocus();
        return;
    }
    // The result of AbrePesquisa() is not needed here: an unopened query loads as an empty list.
    AbrePesquisa(*m_qrPesq, pesquisa);
    m_modelo->carrega(*m_qrPesq);
    // The first row becomes current, so Enter in the list chooses at once.
    if (m_modelo->rowCount() > 0) grdPesq->setCurrentIndex(m_modelo->index(0, 0));
}

void TfrmPesqPostos::btFecharClick()
{
    reject();
}

void TfrmPesqPostos::reject()
{
    // Leaving without a choice: the register finds no open result and stays where it was.
    m_qrPesq->close();
    QDialog::reject();
}

void TfrmPesqPostos::escolhe()
{
    // Nothing happens on an inactive or empty result. With no current index, the dialog accepts
    // with the query on the row it is already on.
    if (!m_qrPesq->isActive() || m_qrPesq->isEmpty()) return;
    const QModelIndex atual = grdPesq->currentIndex();
    if (atual.isValid()) m_qrPesq->gotoKey(m_modelo->codigo(atual.row()));
    accept();
}

// The first search runs once, after the window is shown, so any warning appears over a visible
// dialog. Later shows keep the last result.
void TfrmPesqPostos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_pesquisou) {
        m_pesquisou = true;
        guarded([this] { btPesquisarClick(); });
    }
}

bool TfrmPesqPostos::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on every criterion and on the list. Consuming Enter keeps QDialog from treating it
    // as accepting the dialog.
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == grdPesq)
                guarded([this] { escolhe(); });
            else
                guarded([this] { btPesquisarClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rzt::ui
