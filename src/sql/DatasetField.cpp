/*
 * Converts between the values a caller gives or reads and the form each field of the current row
 * holds them in. normalizedValue coerces an incoming value to the field's FieldType and throws
 * DatabaseError naming the field when it cannot. sameValue gives the equality locate uses, and
 * plainText formats values the way the command line prints them. Field reads its name, type and
 * width from the dataset's Impl, and its value through Impl::fieldValue. setValue writes into
 * Impl's edit buffer and marks the field changed.
 */
#include "sql/Dataset.h"

#include "sql/DatasetImpl.h"
#include "sql/Functions.h"
#include "sql/Storage.h"

#include <QDateTime>

namespace rzt::sql {

namespace {

double numberOrThrow(const FieldInfo& f, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        auto n = parseNumber(v.toString());
        if (!n)
            throw DatabaseError(
                QStringLiteral("Valor inválido para o campo %1: %2").arg(f.name, v.toString()));
        return *n;
    }
    return v.toDouble();
}

} // namespace

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Invalid and null count as the same: two nulls are equal, and a null never equals a value.
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb) return na && nb;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return comparePtbr(a.toString(), b.toString()) == 0;
    // When either side is a date, both sides are parsed, so a date held as text can match a QDate
    // with the same date and time.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate ||
        a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        auto da = parseDate(a), db = parseDate(b);
        return da && db && da->date == db->date && da->time == db->time;
    }
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    // Numbers compare numerically only when neither side is text; a text on either side sends the
    // pair to the text comparison below.
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) return x == y;
    return comparePtbr(a.toString(), b.toString()) == 0;
}

QVariant normalizedValue(const FieldInfo& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    // Empty text becomes NULL for every non-text type, so a cleared input stores NULL instead of
    // failing to parse.
    if (text && v.toString().isEmpty() && f.type != FieldType::Text) return QVariant();
    switch (f.type) {
    case FieldType::Text: {
        const QString s = v.toString();
        if (f.width > 0 && s.size() > f.width) throw DatabaseError(widthMessage(f.name, f.width));
        return s;
    }
    case FieldType::Currency: {
        const double d = v.userType() == qMetaTypeId<rzt::Currency>() ? v.value<rzt::Currency>().toDouble()
                                                                      : numberOrThrow(f, v);
        // Passing through Currency applies its rounding, and the result is stored as a double.
        return rzt::Currency::fromDouble(d).toDouble();
    }
    case FieldType::Double:
        return v.userType() == qMetaTypeId<rzt::Currency>() ? v.value<rzt::Currency>().toDouble()
                                                            : numberOrThrow(f, v);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::AutoNumber:
        // Integer kinds are rounded, not truncated: 2.6 is stored as 3.
        return qint64(qRound64(numberOrThrow(f, v)));
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::DateTime: {
        auto d = parseDate(v);
        if (!d)
            throw DatabaseError(
                QStringLiteral("Data inválida para o campo %1: %2").arg(f.name, v.toString()));
        // The value is a QDateTime only when the parsed input carried a time, otherwise a plain
        // QDate.
        return d->hasTime ? QVariant(QDateTime(d->date, d->time)) : QVariant(d->date);
    }
    case FieldType::Unknown:
        break;
    }
    // Computed columns keep the value exactly as given.
    return v;
}

QString plainText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
        const double d = v.toDouble();
        QString s = QString::number(d, 'g', 15);
        // Exponent forms are rewritten as fixed-point with trailing zeros stripped: 1e-05 becomes
        // 0.000010000000, then 0.00001.
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', 12);
            while (s.contains(QLatin1Char('.')) &&
                   (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
                s.chop(1);
        }
        return s;
    }
    default:
        return v.toString();
    }
}

// ---- Field --------------------------------------------------------------

QString Field::name() const
{
    // An invalid handle yields defaults; a valid one trusts m_index as set by Dataset.
    return m_ds ? m_ds->d->fields[m_index].name : QString();
}
FieldType Field::type() const
{
    return m_ds ? m_ds->d->fields[m_index].type : FieldType::Unknown;
}
int Field::width() const
{
    return m_ds ? m_ds->d->fields[m_index].width : 0;
}
QVariant Field::value() const
{
    return m_ds ? m_ds->d->fieldValue(m_index) : QVariant();
}
bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// Unlike plainText, this gives "" for NULL, dates as dd/MM/yyyy and booleans as True/False.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return 0.0;
    // Text that does not parse as a number reads as 0.
    if (v.typeId() == QMetaType::QString) return parseNumber(v.toString()).value_or(0.0);
    return v.toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return 0;
    // Doubles are rounded to the nearest integer, matching how normalizedValue stores integers.
    if (v.typeId() == QMetaType::Double) return qRound64(v.toDouble());
    return v.toLongLong();
}

Currency Field::asCurrency() const
{
    return Currency::fromDouble(asFloat());
}

QDate Field::asDate() const
{
    auto d = parseDate(value());
    return d ? d->date : QDate();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return false;
    return v.toBool();
}

void Field::setValue(const QVariant& v)
{
    if (!m_ds) throw DatabaseError(QStringLiteral("Campo inválido."));
    Dataset::Impl& d = *m_ds->d;
    if (d.state != DatasetState::Edit && d.state != DatasetState::Insert)
        throw DatabaseError(QStringLiteral("A consulta não está em edição ou inclusão."));
    const FieldInfo& f = d.fields[m_index];
    // Only columns of the edited table can be written; computed columns and those from other
    // tables have no baseColumn.
    if (f.baseColumn.isEmpty())
        throw DatabaseError(QStringLiteral("O campo %1 não pode ser alterado.").arg(f.name));
    // Normalizing before touching the buffer means a rejected value leaves both buffer and changed
    // as they were.
    const QVariant value = normalizedValue(f, v);
    d.buffer[m_index] = value;
    // The recorded index marks the edit as having changes, which checkBrowse uses to post rather
    // than cancel.
    d.changed.insert(m_index);
    Q_EMIT m_ds->fieldChanged(f.name);
}

void Field::clear()
{
    // Clearing goes through setValue, so it has the same state and column checks, and it stores
    // NULL for every type, text included.
    setValue(QVariant());
}

} // namespace rzt::sql
