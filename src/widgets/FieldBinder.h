#pragma once

// Connects controls to the fields of a dataset, as data-aware controls do:
// every control shows its field after each scroll, state change and field
// change, and writes its text back into the field when it is left (or when
// commitAll() runs before a post). Controls can only change a field while
// the dataset is being edited or inserted.

#include "sql/Dataset.h"
#include "sql/Errors.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace rzt::ui {

// How a numeric edit accepts and shows its value. What can be typed is a
// pt_BR number (core/Numeros.h) within the currency range.
struct NumberFormat
{
    bool wholeOnly = false; // digits, stops and sign only; else also the decimal comma
    std::function<QString(double)> display;              // text while the edit is not focused; plain when empty
    std::function<QString(double)> edit;                 // text while focused; plain pt_BR text when empty
    int decimals = -1;                                   // most decimals typed; negative: any
};

// Plain pt_BR text of a number: decimal comma, no grouping, no superfluous zeros.
QString plainNumber(double v);

// A control whose text cannot be stored (a number or a date that is not
// one). The window that catches it tells the user and gives the control the
// keyboard again.
class InvalidInput : public sql::DatabaseError
{
public:
    InvalidInput(QWidget* control, const QString& message) : sql::DatabaseError(message), m_control(control)
    {
    }
    QWidget* control() const { return m_control; }

private:
    QPointer<QWidget> m_control;
};

// Shows the message of a refused input (title "Atenção") and gives its
// control the keyboard back.
void reportInvalidInput(const InvalidInput& e);

class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(sql::Dataset& ds, QObject* parent = nullptr);

    // Free text; the length is limited to the column's width.
    void text(QLineEdit* edit, const QString& field);
    // An edit mask in the form "mask;keepLiterals;blank" ("99999-999;0;_"):
    // 9 an optional digit, 0 a required digit, other characters literals.
    void masked(QLineEdit* edit, const QString& field, const QString& mask);
    void number(QLineEdit* edit, const QString& field, const NumberFormat& format = {});
    // A number shown and never written back: a read-only copy of a column
    // shown elsewhere in the window.
    void shownNumber(QLineEdit* edit, const QString& field, const NumberFormat& format = {});
    // dd/MM/yyyy; empty is NULL.
    void date(QLineEdit* edit, const QString& field);
    void memo(QPlainTextEdit* edit, const QString& field);
    // A list whose item texts are the values (state codes).
    void combo(QComboBox* combo, const QString& field);
    // A list over another dataset: shows displayField, stores keyField.
    void lookup(QComboBox* combo, const QString& field, sql::Dataset& list, const QString& keyField,
                const QString& displayField);
    // Reloads the items of a lookup list (after its dataset changed or its shown field changed).
    void reloadLookup(QComboBox* combo, const QString& displayField = {});
    // Radio buttons storing one value each.
    void radio(const QList<QAbstractButton*>& buttons, const QStringList& values, const QString& field);

    // Shows every control's field.
    void load();
    // Writes a control's text into its field. Throws InvalidInput when the
    // text cannot be stored (a number or date that is not one). A control
    // that only shows its field writes nothing.
    void commit(QWidget* control);
    void commitAll();
    QString fieldOf(QWidget* control) const;
    QWidget* controlOf(const QString& field) const;

Q_SIGNALS:
    // After a control wrote its field because the user left it. A control
    // whose text could not be written has had its message shown and the
    // keyboard given back; it emits nothing.
    void committed(QWidget* control, const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        std::function<void()> load;
        std::function<void()> commit;   // writes the control into the field
        std::function<void(bool focused)> focus;
    };
    Binding& add(QWidget* control, const QString& field);
    Binding* find(QWidget* control);
    bool editing() const;
    void loadField(const QString& field);

    sql::Dataset& m_ds;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    QWidget* m_committing = nullptr; // the control whose text is being written
    QPointer<QWidget> m_leaving;     // the control whose leaving is being handled
};

} // namespace rzt::ui
