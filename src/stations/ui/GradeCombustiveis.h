#pragma once

// The fuel grid of the station register: 3 columns by 17 rows, the first row
// and column fixed, rows of 15 pixels, drawn cell by cell. Enter walks the
// editable cells (capacity, distributor, next row) and, after the last one,
// asks for the row to be stored; Delete empties a cell; the capacity column
// takes digits only, and no cell takes more than its column holds.

#include "stations/CadastroPostos.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QLineEdit;

namespace rzt::ui {

class GradeCombustiveis : public QTableWidget
{
    Q_OBJECT
public:
    explicit GradeCombustiveis(QWidget* parent = nullptr);

    // Characters a capacity and a distributor cell take (the widths of their columns).
    void setLimites(int capacidade, int distribuidor);
    int limite(int coluna) const;

    QString celula(int coluna, int linha) const;
    void setCelula(int coluna, int linha, const QString& texto);

    // Ends the edit of a cell, keeping or dropping what was typed.
    void encerraEdicao(bool manter);

    // Enter: next column, else column 1 of the next row, else column 1 of row 1 and ultimaCelula().
    void avanca();

Q_SIGNALS:
    // Enter on the last cell.
    void ultimaCelula();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    friend class DelegateGrade;
    QPointer<QLineEdit> m_editor;
    int m_limiteCapacidade = 10;
    int m_limiteDistribuidor = 40;
};

// Draws the cells as the grid wants them and gives the cell editors their limits.
class DelegateGrade : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegateGrade(GradeCombustiveis* grade);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GradeCombustiveis* m_grade;
};

// Fonts of the grid: titles and cells.
QFont fonteTitulosGrade();
QFont fonteCelulasGrade(const QFont& base);

} // namespace rzt::ui
