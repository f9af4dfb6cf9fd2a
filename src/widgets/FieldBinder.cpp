#include "widgets/FieldBinder.h"

#include "widgets/Application.h"

#include "core/Messages.h"
#include "core/Numeros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QValidator>

namespace rzt::ui {

using sql::DatabaseError;
using sql::DatasetState;

QString plainNumber(double v)
{
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) // very large or small: fixed text without exponent
        s = QString::number(v, 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

void reportInvalidInput(const InvalidInput& e)
{
    showMessage(e.message(), QStringLiteral("Atenção"), MessageIcon::Warning);
    if (QWidget* control = e.control()) {
        // As if the user had come back with Tab: the wrong text is selected,
        // so that typing replaces it (also while the window is still waiting
        // to be active again after the message).
        control->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    }
}

namespace {

struct QtMask
{
    QString inputMask;
    bool keepLiterals = false;
    QString literals;
};

// "99999-999;0;_" -> Qt's "00000-000;_": 9 is an optional digit in ours and a
// required one in Qt's, and the other way round for 0.
QtMask convertMask(const QString& mask)
{
    const QStringList parts = mask.split(QLatin1Char(';'));
    QtMask out;
    const QString pattern = parts.value(0);
    out.keepLiterals = parts.value(1) == QLatin1String("1");
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    for (QChar c : pattern) {
        if (c == QLatin1Char('9'))
            out.inputMask += QLatin1Char('0');
        else if (c == QLatin1Char('0'))
            out.inputMask += QLatin1Char('9');
        else {
            if (QStringLiteral("AaNnXx90Dd#HhBb<>!{}[]\\").contains(c))
                out.inputMask += QLatin1Char('\\');
            out.inputMask += c;
            out.literals += c;
        }
    }
    out.inputMask += QLatin1Char(';') + blank;
    return out;
}

// What can be typed into a numeric edit: the core's rule for typed numbers.
class NumberValidator : public QValidator
{
public:
    NumberValidator(const RegraNumero& rule, QObject* parent) : QValidator(parent), m_rule(rule) {}

    State validate(QString& input, int&) const override
    {
        switch (ValidaDigitacao(input, m_rule)) {
        case EstadoDigitacao::Valido:
            return Acceptable;
        case EstadoDigitacao::Incompleto:
            return Intermediate;
        case EstadoDigitacao::Invalido:
            break;
        }
        return Invalid;
    }

private:
    RegraNumero m_rule;
};

bool isNumberEdit(QObject* o)
{
    auto* e = qobject_cast<QLineEdit*>(o);
    return e && dynamic_cast<const NumberValidator*>(e->validator());
}

// The decimal key of the numeric keypad, whatever the keyboard layout makes of it.
bool isKeypadDecimal(const QKeyEvent* k)
{
    return (k->modifiers() & Qt::KeypadModifier) &&
           (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma || k->text() == QLatin1String(".") ||
            k->text() == QLatin1String(","));
}

bool hasDigit(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

FieldBinder::FieldBinder(sql::Dataset& ds, QObject* parent) : QObject(parent), m_ds(ds)
{
    connect(&m_ds, &sql::Dataset::afterScroll, this, &FieldBinder::load);
    connect(&m_ds, &sql::Dataset::afterOpen, this, &FieldBinder::load);
    connect(&m_ds, &sql::Dataset::stateChanged, this, &FieldBinder::load);
    connect(&m_ds, &sql::Dataset::fieldChanged, this, &FieldBinder::loadField);
}

bool FieldBinder::editing() const
{
    return m_ds.state() == DatasetState::Edit || m_ds.state() == DatasetState::Insert;
}

FieldBinder::Binding& FieldBinder::add(QWidget* control, const QString& field)
{
    m_bindings.push_back(Binding{control, field, {}, {}, {}});
    control->installEventFilter(this);
    return m_bindings.back();
}

FieldBinder::Binding* FieldBinder::find(QWidget* control)
{
    for (auto& b : m_bindings)
        if (b.control == control)
            return &b;
    return nullptr;
}

QString FieldBinder::fieldOf(QWidget* control) const
{
    for (const auto& b : m_bindings)
        if (b.control == control)
            return b.field;
    return {};
}

QWidget* FieldBinder::controlOf(const QString& field) const
{
    for (const auto& b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    return nullptr;
}

void FieldBinder::text(QLineEdit* edit, const QString& field)
{
    Binding& b = add(edit, field);
    b.load = [this, edit, field] {
        const sql::Field f = m_ds.field(field);
        if (f.width() > 0)
            edit->setMaxLength(f.width());
        edit->setText(f.asString());
        // A text longer than the edit shows its beginning.
        if (!edit->hasFocus()) edit->setCursorPosition(0);
    };
    b.commit = [this, edit, field] {
        const QString t = edit->text();
        sql::Field f = m_ds.field(field);
        if (t != f.asString())
            t.isEmpty() ? f.clear() : f.setValue(t);
    };
}

void FieldBinder::masked(QLineEdit* edit, const QString& field, const QString& mask)
{
    const QtMask m = convertMask(mask);
    edit->setInputMask(m.inputMask);
    Binding& b = add(edit, field);
    b.load = [this, edit, field] { edit->setText(m_ds.field(field).asString()); };
    b.commit = [this, edit, field, m] {
        QString t = edit->text();
        if (!m.keepLiterals)
            for (QChar c : m.literals)
                t.remove(c);
        sql::Field f = m_ds.field(field);
        if (!hasDigit(t)) {
            if (!f.isNull())
                f.clear();
        } else if (t != f.asString()) {
            f.setValue(t);
        }
    };
}

void FieldBinder::number(QLineEdit* edit, const QString& field, const NumberFormat& format)
{
    edit->setValidator(new NumberValidator(RegraNumero{format.wholeOnly, format.decimals}, edit));
    Binding& b = add(edit, field);
    auto show = [this, edit, field, format](bool focused) {
        const sql::Field f = m_ds.field(field);
        if (f.isNull()) {
            edit->clear();
            edit->setProperty("rzt_shown", QString());
            return;
        }
        const double v = f.asFloat();
        const QString texto = focused ? (format.edit ? format.edit(v) : plainNumber(v))
                                      : (format.display ? format.display(v) : plainNumber(v));
        // A text selected whole (to be typed over) stays selected.
        const bool tudo = edit->hasSelectedText() && edit->selectedText() == edit->text();
        if (edit->text() != texto) {
            edit->setText(texto);
            if (tudo) edit->selectAll();
        }
        edit->setProperty("rzt_shown", edit->text());
    };
    // The control that has the keyboard, or gets it back when its window is
    // active again, shows the edit format.
    b.load = [edit, show] { show(edit->window()->focusWidget() == edit); };
    b.focus = show;
    b.commit = [this, edit, field] {
        sql::Field f = m_ds.field(field);
        const QString t = edit->text().trimmed();
        if (t.isEmpty()) {
            if (!f.isNull())
                f.clear();
            return;
        }
        // Text nobody changed since it was shown writes nothing: a display
        // format may round ("0" shows 10,6 as 11) or group digits.
        if (!f.isNull() && edit->text() == edit->property("rzt_shown").toString())
            return;
        const auto v = edit->hasAcceptableInput() ? LeNumero(t) : std::nullopt;
        if (!v) throw InvalidInput(edit, QStringLiteral("'%1' não é um valor numérico válido.").arg(t));
        if (f.isNull() || f.asFloat() != *v)
            f.setValue(*v);
    };
}

void FieldBinder::shownNumber(QLineEdit* edit, const QString& field, const NumberFormat& format)
{
    edit->setReadOnly(true);
    Binding& b = add(edit, field);
    b.load = [this, edit, field, format] {
        const sql::Field f = m_ds.field(field);
        edit->setText(f.isNull()       ? QString()
                      : format.display ? format.display(f.asFloat())
                                       : plainNumber(f.asFloat()));
    };
}

void FieldBinder::date(QLineEdit* edit, const QString& field)
{
    edit->setInputMask(QStringLiteral("00/00/0000;_"));
    Binding& b = add(edit, field);
    b.load = [this, edit, field] {
        const QDate d = m_ds.field(field).asDate();
        edit->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    };
    b.commit = [this, edit, field] {
        sql::Field f = m_ds.field(field);
        const QString t = edit->text();
        if (!hasDigit(t)) {
            if (!f.isNull())
                f.clear();
            return;
        }
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) throw InvalidInput(edit, QStringLiteral("'%1' não é uma data válida.").arg(t));
        if (f.asDate() != d)
            f.setValue(d);
    };
}

void FieldBinder::memo(QPlainTextEdit* edit, const QString& field)
{
    Binding& b = add(edit, field);
    b.load = [this, edit, field] { edit->setPlainText(m_ds.field(field).asString()); };
    b.commit = [this, edit, field] {
        const QString t = edit->toPlainText();
        sql::Field f = m_ds.field(field);
        if (t != f.asString())
            t.isEmpty() ? f.clear() : f.setValue(t);
    };
}

void FieldBinder::combo(QComboBox* combo, const QString& field)
{
    Binding& b = add(combo, field);
    b.load = [this, combo, field] { combo->setCurrentIndex(combo->findText(m_ds.field(field).asString())); };
    b.commit = [this, combo, field] {
        sql::Field f = m_ds.field(field);
        const QString t = combo->currentIndex() < 0 ? QString() : combo->currentText();
        if (t != f.asString())
            t.isEmpty() ? f.clear() : f.setValue(t);
    };
    connect(combo, &QComboBox::activated, this, [this, combo] {
        if (!m_loading && editing())
            guarded([&] { find(combo)->commit(); });
    });
}

void FieldBinder::lookup(QComboBox* combo, const QString& field, sql::Dataset& list, const QString& keyField,
                         const QString& displayField)
{
    combo->setProperty("rzt_key", keyField);
    combo->setProperty("rzt_display", displayField);
    combo->setProperty("rzt_list", QVariant::fromValue(static_cast<QObject*>(&list)));
    reloadLookup(combo);
    Binding& b = add(combo, field);
    b.load = [this, combo, field] {
        const QVariant key = m_ds.field(field).value();
        combo->setCurrentIndex(key.isNull() ? -1 : combo->findData(key.toLongLong()));
    };
    b.commit = [this, combo, field] {
        sql::Field f = m_ds.field(field);
        const QVariant key = combo->currentIndex() < 0 ? QVariant() : combo->currentData();
        if (key.isNull()) {
            if (!f.isNull())
                f.clear();
        } else if (f.isNull() || f.asInteger() != key.toLongLong()) {
            f.setValue(key);
        }
    };
    connect(combo, &QComboBox::activated, this, [this, combo] {
        if (!m_loading && editing())
            guarded([&] { find(combo)->commit(); });
    });
}

void FieldBinder::reloadLookup(QComboBox* combo, const QString& displayField)
{
    if (!displayField.isEmpty())
        combo->setProperty("rzt_display", displayField);
    auto* list = qobject_cast<sql::Dataset*>(combo->property("rzt_list").value<QObject*>());
    if (!list)
        return;
    const QString key = combo->property("rzt_key").toString();
    const QString display = combo->property("rzt_display").toString();
    const QVariant current = combo->currentData();
    const bool wasLoading = m_loading;
    m_loading = true;
    combo->clear();
    if (list->isActive()) {
        const QVariant bookmark = list->key();
        for (list->first(); !list->eof(); list->next())
            combo->addItem(list->value(display).toString(), list->value(key).toLongLong());
        if (!bookmark.isNull())
            list->gotoKey(bookmark);
        else
            list->first();
    }
    combo->setCurrentIndex(current.isNull() ? -1 : combo->findData(current));
    m_loading = wasLoading;
}

void FieldBinder::radio(const QList<QAbstractButton*>& buttons, const QStringList& values, const QString& field)
{
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton* button = buttons[i];
        const QString value = values.value(i);
        Binding& b = add(button, field);
        b.load = [this, button, field, value] {
            button->setAutoExclusive(false);
            button->setChecked(m_ds.field(field).asString() == value);
            button->setAutoExclusive(true);
        };
        b.commit = [this, button, field, value] {
            if (button->isChecked() && m_ds.field(field).asString() != value)
                m_ds.field(field).setValue(value);
        };
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (!m_loading && editing())
                guarded([&] { find(button)->commit(); });
        });
    }
}

void FieldBinder::load()
{
    if (m_committing)
        return;
    const bool wasLoading = m_loading;
    m_loading = true;
    const bool active = m_ds.isActive();
    for (auto& b : m_bindings) {
        if (!b.control)
            continue;
        if (!active || m_ds.fieldIndex(b.field) < 0) {
            if (auto* e = qobject_cast<QLineEdit*>(b.control.data()))
                e->clear();
            continue;
        }
        b.load();
    }
    m_loading = wasLoading;
}

void FieldBinder::loadField(const QString& field)
{
    if (!m_ds.isActive()) return;
    const bool wasLoading = m_loading;
    m_loading = true;
    // The control being committed keeps its text; others on the same field
    // (a copy shown elsewhere) follow the new value.
    for (auto& b : m_bindings)
        if (b.control && b.control != m_committing && b.field.compare(field, Qt::CaseInsensitive) == 0)
            b.load();
    m_loading = wasLoading;
}

void FieldBinder::commit(QWidget* control)
{
    Binding* b = find(control);
    if (!b || !b->commit || !editing() || m_loading) return;
    m_committing = control;
    try {
        b->commit();
    } catch (...) {
        m_committing = nullptr;
        throw;
    }
    m_committing = nullptr;
    // Show the stored value as the field formats it (a number in its display format, say).
    if (b->focus)
        b->focus(control->hasFocus());
}

void FieldBinder::commitAll()
{
    for (auto& b : m_bindings)
        if (b.control)
            commit(b.control);
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isKeypadDecimal(static_cast<QKeyEvent*>(event)) &&
        isNumberEdit(watched)) {
        // The decimal key of the keypad types the decimal comma.
        static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
        return true;
    }
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    auto* control = qobject_cast<QWidget*>(watched);
    Binding* b = find(control);
    if (!b)
        return QObject::eventFilter(watched, event);
    const bool in = event->type() == QEvent::FocusIn;
    // A drop-down opening or another window (a message box) coming to the
    // front takes the keyboard for a moment: the user has not left the
    // control, and coming back must not replace what is typed in it.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool away = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    if (!in && (away || QApplication::activePopupWidget()))
        return QObject::eventFilter(watched, event);
    if (in) {
        // The edit format replaces the display format; text the user typed
        // and could not store (sent back after its message) stays as typed.
        const auto* edit = qobject_cast<QLineEdit*>(control);
        const bool untouched = !edit || edit->text() == edit->property("rzt_shown").toString();
        if (b->focus && m_ds.isActive() && untouched) b->focus(true);
        // Reached from the keyboard, a masked edit (the date) has its whole
        // text selected as any other edit, so that typing replaces it; by
        // itself it would put the cursor after the last character.
        auto* masked = qobject_cast<QLineEdit*>(control);
        if (masked && !masked->inputMask().isEmpty() && reason != Qt::MouseFocusReason && !away)
            QTimer::singleShot(0, masked, [masked] {
                if (masked->hasFocus()) masked->selectAll();
            });
        return QObject::eventFilter(watched, event);
    }
    // A check run on leaving a control may send the keyboard back to it or
    // elsewhere: the control that had it meanwhile (the next one, or one a
    // message box handed it to) was not left by the user.
    if (m_leaving || !editing()) {
        if (b->focus && m_ds.isActive()) b->focus(false);
        return QObject::eventFilter(watched, event);
    }
    const QString field = b->field;
    m_leaving = control;
    const auto done = qScopeGuard([this] { m_leaving = nullptr; });
    try {
        commit(control);
        guarded([&] { Q_EMIT committed(control, field); });
    } catch (const InvalidInput& e) {
        reportInvalidInput(e);
    } catch (const std::exception& e) {
        reportError(e);
    }
    // Sent back to the control: it has the keyboard again and must not act
    // as if it had lost it (a line edit would drop its selection).
    if (QApplication::focusWidget() == control || control->window()->focusWidget() == control) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace rzt::ui
