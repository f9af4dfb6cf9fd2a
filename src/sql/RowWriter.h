#pragma once

// Writes rows of the table a dataset edits, each found by its rowid. Values
// arrive in the form the dataset's fields hold them. Internal to the dataset.

#include "sql/DatabaseImpl.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace rzt::sql {

struct ColumnValue
{
    QString column; // as the table spells it
    QVariant value;
};

class RowWriter
{
public:
    RowWriter(Database::Impl& db, QString table);

    // Inserts a row with these columns (the defaults of all when none);
    // gives the new row's rowid.
    qint64 insert(const QList<ColumnValue>& values);
    void update(const QVariant& rowid, const QList<ColumnValue>& values);
    void remove(const QVariant& rowid);

private:
    Database::Impl& m_db;
    QString m_table; // quoted
};

} // namespace rzt::sql
