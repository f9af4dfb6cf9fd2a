#pragma once

// Inside of Dataset, shared by its files: Dataset.cpp (preparation,
// navigation, editing), DatasetField.cpp (fields and their values), with the
// rows in a RowWindow and the writing in a RowWriter.

#include "sql/DatabaseImpl.h"
#include "sql/Dataset.h"
#include "sql/RowWindow.h"

#include <QSet>

namespace rzt::sql {

struct FieldInfo
{
    QString name;
    FieldType type = FieldType::Unknown;
    int width = 0;
    ValueHint hint = ValueHint::Unknown;
    QString baseColumn; // column of the edited table, empty when computed or from another table
};

// A value given for a field in the form the field holds it: text checked
// against the column's width, numbers read from text, money rounded to
// four decimals, dates parsed. Throws DatabaseError naming the field.
QVariant normalizedValue(const FieldInfo& field, const QVariant& value);

// Equality as locate compares field values (text as the database compares it).
bool sameValue(const QVariant& a, const QVariant& b);

struct Dataset::Impl : CursorHolder
{
    Dataset* q;
    Database& db;
    QStringList lines;
    QVariantMap params;
    QStringList declared;

    // prepared
    bool prepared = false;
    quint64 preparedGeneration = 0; // the connection's schemaGeneration then
    TranslatedStatement translated;
    bool editable = false;
    QString table;     // edited table, schema spelling
    QString qualifier; // how columns of it are qualified in the statement
    QList<FieldInfo> fields;
    int hiddenCount = 0; // columns after the visible ones: the key, then the order terms

    // state
    bool active = false;
    DatasetState state = DatasetState::Inactive;
    RowWindow window;
    bool bofFlag = true, eofFlag = true;

    // editing
    QVariantList buffer;
    QSet<int> changed;

    bool detached = false; // the connection object is gone

    Impl(Dataset* owner, Database& database);
    ~Impl() override;

    QString sqlText() const { return lines.join(QLatin1Char('\n')); }

    void releaseCursor() override { window.releaseCursor(); }
    void connectionClosing() override { q->close(); }
    void connectionDestroyed() override;

    void invalidate();
    void prepare();
    void readFields(const QString& sql);
    Row readRow(sqlite3_stmt* h) const;

    void requireActive() const;
    // Posts a pending edit with changes, cancels one without.
    void checkBrowse();
    void setState(DatasetState s);
    const QVariantList* currentValues() const;
    QVariant fieldValue(int index) const;
    int indexOf(const QString& name) const;
    QVariant normalized(int index, const QVariant& v) const { return normalizedValue(fields[index], v); }
};

} // namespace rzt::sql
