#pragma once

// Functions and the collation that translated statements call, registered
// on every connection, and the pieces of them the dataset reuses.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace rzt::sql {

// Registers the collation PTBR and the rzt_* functions. Throws DatabaseError.
void registerFunctions(sqlite3* db);

// pt_BR order and equality, case-insensitive, accent-sensitive.
int comparePtbr(QStringView a, QStringView b);

// Access LIKE with % and _, case-insensitive as PTBR.
bool likeMatch(QStringView value, QStringView pattern);

// A date (and time) read from 'dd/mm/yyyy [hh:mm[:ss]]', ISO text or a day
// serial number (days since 30/12/1899). nullopt when it is none of them.
struct DateValue
{
    QDate date;
    QTime time;
    bool hasTime = false;
    QString iso() const;
};
std::optional<DateValue> parseDate(const QVariant& v);

// Access Format(value, format): number formats built of 0 # , . % and
// literals (pt_BR separators), the named formats Fixed, Standard, Percent
// and General Number, and date formats (dd mm yyyy hh nn ss ...). A null
// format gives the general form. Null gives null.
QVariant accessFormat(const QVariant& value, const QVariant& format);

// A number read from text written with a point or a comma; nullopt when the
// text is not a number.
std::optional<double> parseNumber(const QString& text);

} // namespace rzt::sql
