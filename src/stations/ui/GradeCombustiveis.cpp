/*
 * A QTableWidget subclass and its delegate that together make a fixed grid: row 0 and column 0
 * hold read-only captions, and the other cells can be edited. The grid handles the keys. Enter
 * moves through the editable cells through avanca(), Delete empties a cell, and a capacity cell
 * drops keys it can't take. moveCursor() and focusInEvent() keep the cursor off the fixed row and
 * column. The delegate paints every cell itself and builds each cell's QLineEdit within the grid's
 * limite() for that column. It stores that editor in the grid's m_editor, so encerraEdicao() can
 * commit or drop it. Its event filter makes Enter inside the editor commit, close and advance in
 * one step.
 */
#include "stations/ui/GradeCombustiveis.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace rzt::ui {

namespace {

// Pixel height of every row. It is also the minimum section size, so no row can be drawn shorter.
constexpr int kAlturaLinha = 15;

// A cell in row 0 or column 0 is a caption. It gets only ItemIsEnabled and is painted with button
// colours.
bool fixa(int linha, int coluna)
{
    return linha == 0 || coluna == 0;
}

// Both the main Return key and the keypad Enter count.
bool teclaEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

namespace {
// Where Tahoma is missing, a face of similar width keeps the titles inside their columns.
const QStringList kFamiliasGrade = {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial")};
} // namespace

// Titles are one point larger than the cell text, and both are bold. The family list falls back in
// order when a face is missing.
QFont fonteTitulosGrade()
{
    QFont f;
    f.setFamilies(kFamiliasGrade);
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// Starts from the given font so its other attributes carry over. The delegate uses it both to
// paint and for the editor, so typed text and drawn text look alike.
QFont fonteCelulasGrade(const QFont& base)
{
    QFont f(base);
    f.setFamilies(kFamiliasGrade);
    f.setPointSize(7);
    f.setBold(true);
    return f;
}

// Every cell gets its own item up front, so item() in celula() and setCelula() finds one for any
// row and column inside the grid.
GradeCombustiveis::GradeCombustiveis(QWidget* parent) : QTableWidget(kLinhasGrade, kColunasGrade, parent)
{
    setItemDelegate(new DelegateGrade(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kAlturaLinha);
    verticalHeader()->setDefaultSectionSize(kAlturaLinha);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With AnyKeyPressed, a typed character opens the editor with that key. That is why
    // keyPressEvent() filters capacity keys before the base class sees them.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the next control; Enter walks the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);

    for (int r = 0; r < kLinhasGrade; ++r)
        for (int c = 0; c < kColunasGrade; ++c) {
            auto* item = new QTableWidgetItem();
            // Caption cells can be neither selected nor edited, so only cells from row 1 and
            // column 1 onwards can take the cursor or an editor.
            item->setFlags(fixa(r, c) ? Qt::ItemIsEnabled
                                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            setItem(r, c, item);
        }
    // Starts on the first editable cell: row 1, capacity column.
    setCurrentCell(1, kColunaCapacidade);
}

void GradeCombustiveis::setLimites(int capacidade, int distribuidor)
{
    m_limiteCapacidade = capacidade;
    m_limiteDistribuidor = distribuidor;
}

// Any column other than the capacity column gets the distributor limit, column 0 included, though
// that column is never edited.
int GradeCombustiveis::limite(int coluna) const
{
    return coluna == kColunaCapacidade ? m_limiteCapacidade : m_limiteDistribuidor;
}

// Arguments come column first, then row, the reverse of QTableWidget::item(). Gives an empty
// string when no item exists at that place.
QString GradeCombustiveis::celula(int coluna, int linha) const
{
    const QTableWidgetItem* i = item(linha, coluna);
    return i ? i->text() : QString();
}

void GradeCombustiveis::setCelula(int coluna, int linha, const QString& texto)
{
    if (QTableWidgetItem* i = item(linha, coluna)) {
        i->setText(texto);
        // Long descriptions do not fit their column; the whole text shows on hovering.
        if (coluna == 0 && linha > 0) i->setToolTip(texto);
    }
}

// Does nothing when no editor is open. m_editor is a QPointer, so it is also null once the editor
// widget has been destroyed. commitData() before closeEditor() writes the typed text into the
// item; with manter false the text is lost.
void GradeCombustiveis::encerraEdicao(bool manter)
{
    if (!m_editor) return;
    QLineEdit* editor = m_editor;
    if (manter) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
}

// With the 17 rows and 3 columns of the header, the cursor moves from (4, 2) to (4 + 1,
// kColunaCapacidade). From (16, 2) it wraps to row 1, and ultimaCelula() is emitted after the
// move.
void GradeCombustiveis::avanca()
{
    const int linha = currentRow();
    const int coluna = currentColumn();
    if (coluna < kColunasGrade - 1) {
        setCurrentCell(linha, coluna + 1);
    } else if (linha < kLinhasGrade - 1) {
        setCurrentCell(linha + 1, kColunaCapacidade);
    } else {
        setCurrentCell(1, kColunaCapacidade);
        Q_EMIT ultimaCelula();
    }
}

// Enter is handled first, so it never opens an editor here. Delete is accepted on every cell so
// that the base class does nothing with it, but it only empties cells outside the fixed row and
// column.
void GradeCombustiveis::keyPressEvent(QKeyEvent* e)
{
    if (teclaEnter(e)) {
        avanca();
        e->accept();
        return;
    }
    const int linha = currentRow();
    const int coluna = currentColumn();
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        if (linha > 0 && coluna > 0) setCelula(coluna, linha, QString());
        e->accept();
        return;
    }
    // A capacity is digits only: any other character is dropped here, so
    // that it does not even open the cell's editor.
    if (coluna == kColunaCapacidade && !e->text().isEmpty() && e->text().at(0).isPrint() &&
        !CapacidadeDigitavel(e->text())) {
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

// Clamps the row and column the base class picked to at least 1. For example, Home from (5, 2)
// gives (5, 0), which becomes (5, 1), and Up from row 1 stays on row 1.
QModelIndex GradeCombustiveis::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The fixed row and column can't hold the cursor.
    const QModelIndex i = QTableWidget::moveCursor(action, modifiers);
    if (!i.isValid()) return i;
    return model()->index(qMax(1, i.row()), qMax(1, i.column()));
}

void GradeCombustiveis::focusInEvent(QFocusEvent* e)
{
    // When the grid gains focus with no current cell (-1) or on a caption, the cursor is reset
    // before the base handler runs.
    if (currentRow() < 1 || currentColumn() < 1) setCurrentCell(1, kColunaCapacidade);
    QTableWidget::focusInEvent(e);
}

namespace {

QColor corDosValores(const QPalette& paleta)
{
    // A base colour with lightness below 128 counts as a dark scheme, and then a lighter blue is
    // used.
    return paleta.base().color().lightness() < 128 ? QColor(0x80, 0xb0, 0xff) : QColor(Qt::blue);
}

} // namespace

DelegateGrade::DelegateGrade(GradeCombustiveis* grade) : QStyledItemDelegate(grade), m_grade(grade) {}

// Draws everything itself without calling the base paint, so selection highlighting never shows.
// The current cell is marked only by the dotted frame, and only while the grid has focus. save()
// and restore() keep the font and pen changes from leaking to later cells.
void DelegateGrade::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int linha = index.row();
    const int coluna = index.column();
    const bool celulaFixa = fixa(linha, coluna);
    p->save();
    p->fillRect(option.rect, celulaFixa ? option.palette.button() : option.palette.base());

    // Navy titles and blue figures on a light palette; on a dark colour
    // scheme the same hues, light enough to read.
    const bool escura = option.palette.base().color().lightness() < 128;
    QColor cor = option.palette.color(celulaFixa ? QPalette::ButtonText : QPalette::Text);
    if (linha == 0) {
        p->setFont(fonteTitulosGrade());
        cor = escura ? QColor(0xa8, 0xc8, 0xff) : QColor(0x00, 0x00, 0x80); // navy
    } else {
        p->setFont(fonteCelulasGrade(option.font));
        if (coluna > 0) cor = corDosValores(option.palette);
    }
    p->setPen(cor);
    const QRect texto = option.rect.adjusted(2, 1, -2, 0);
    const Qt::Alignment alinhamento =
        (coluna == kColunaCapacidade ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // TextSingleLine together with setWordWrap(false) clips long text at the cell edge instead of
    // wrapping it into the 15-pixel row.
    p->drawText(texto, int(alinhamento) | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());

    // The current cell keeps its colours and gets a dotted frame.
    if (!celulaFixa && m_grade->currentIndex() == index && m_grade->hasFocus()) {
        QPen pen(option.palette.color(QPalette::Text), 1, Qt::DotLine);
        p->setPen(pen);
        p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

QWidget* DelegateGrade::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(fonteCelulasGrade(m_grade->font()));
    // The limit is read each time an editor is created, so setLimites() affects the next edit, not
    // an editor that is already open.
    const int limite = m_grade->limite(index.column());
    // The validator refuses a key or a paste that would make the text too
    // long as a whole, instead of cutting it as a length limit would.
    const QString padrao =
        index.column() == kColunaCapacidade ? QStringLiteral("[0-9]{0,%1}") : QStringLiteral(".{0,%1}");
    // With a limit of 10, the capacity pattern becomes "[0-9]{0,10}". An eleventh digit, or a
    // paste of "12a", is refused as a whole. The validator is parented to the editor and goes with
    // it.
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao.arg(limite)), editor));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Text, corDosValores(pal));
    editor->setPalette(pal);
    if (index.column() == kColunaCapacidade) editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grid uses this record to end the edit from outside in encerraEdicao(), and the filter
    // below clears it on Enter.
    m_grade->m_editor = editor;
    return editor;
}

void DelegateGrade::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    // The frameless editor covers exactly the cell's rectangle, so editing does not shift the
    // text.
    editor->setGeometry(option.rect);
}

bool DelegateGrade::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    // Enter in the editor commits, closes and advances. Returning true keeps the key from the
    // editor and from the grid's keyPressEvent(), which would otherwise advance a second time.
    if (editor && event->type() == QEvent::KeyPress && teclaEnter(static_cast<QKeyEvent*>(event))) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_grade->m_editor = nullptr;
        m_grade->avanca();
        return true;
    }
    // All other keys, Escape and Tab among them, get the base delegate's handling.
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace rzt::ui
