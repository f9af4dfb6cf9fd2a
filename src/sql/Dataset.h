#pragma once

// A query over the shared connection with a current row, in the manner the
// windows need: open/close, first/prior/next/last with BOF/EOF, browse/edit/
// insert states, post/cancel/delete, locate, refresh, fields by name
// (case-insensitive) and signals after every scroll and state change.
//
// Rows are fetched on demand. A select over one table whose ORDER BY can be
// completed by the table's key is paged by key (a window of rows around the
// current one), so opening and moving cost the same on ten rows and on
// millions. Other selects are read forward as far as navigation needs.
//
// A select over a single table that includes the table's integer key
// (SELECT * or a list naming it) is editable.

#include "core/Currency.h"
#include "sql/Errors.h"
#include "sql/Translator.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace rzt::sql {

class Database;
class Dataset;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Type of a result column, from the declared type of the column it reads
// (Unknown for computed columns, whose values keep their stored class).
enum class FieldType { Unknown, Text, Double, Currency, DateTime, Boolean, Byte, Integer, AutoNumber };

// A handle to one field of the dataset's current row.
class Field
{
public:
    Field() = default;
    bool isValid() const { return m_ds != nullptr; }
    QString name() const;
    FieldType type() const;
    int width() const;          // characters of a text column, 0 otherwise
    bool isNull() const;
    QVariant value() const;     // null QVariant for NULL
    QString asString() const;   // "" for NULL; numbers in C locale, dates dd/MM/yyyy
    double asFloat() const;     // 0 for NULL
    qint64 asInteger() const;   // 0 for NULL
    Currency asCurrency() const;
    QDate asDate() const;       // invalid for NULL
    bool asBoolean() const;
    // Only while editing or inserting. Text wider than the column throws
    // DatabaseError naming the column and its width.
    void setValue(const QVariant& v);
    void clear();

private:
    friend class Dataset;
    Field(Dataset* ds, int index) : m_ds(ds), m_index(index) {}
    Dataset* m_ds = nullptr;
    int m_index = -1;
};

class Dataset : public QObject
{
    Q_OBJECT
public:
    explicit Dataset(Database& db, QObject* parent = nullptr);
    ~Dataset() override;

    Database& database() const;

    // Statement text, kept as lines joined by line breaks (SQL.Add style).
    void setSql(const QString& text);
    void clearSql();
    void addSql(const QString& line);
    QString sql() const;

    // Named parameters, :Name in the text. Values per the layer's mapping.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    // Fields that must be in the result: open() throws when one is missing.
    void declareFields(const QStringList& names);

    // Translates and prepares (open() does it when needed).
    void prepare();
    void open();
    void close();
    bool isActive() const;
    // Runs a statement that returns no rows; gives the rows changed.
    int execSql();

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const;   // at the first row (or empty)
    bool eof() const;   // moved past the last row (or empty)
    bool isEmpty() const;
    // At the first / the last row of the result (no move; an empty result
    // is both). Buttons that move are enabled from these.
    bool isFirstRow() const;
    bool isLastRow();
    // Number of rows; may run a count on large keyed results.
    int recordCount();
    // Moves to the first row (in the dataset's order) whose fields equal the
    // values (text compared as the database compares it). False and no move
    // when none.
    bool locate(const QVariantMap& fieldValues);
    // Re-runs the statement and returns to the row with the same key (or the
    // nearest one after it), keeping the state Browse.
    void refresh();

    // Fields of the current row.
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const;
    Field field(int index);
    Field field(const QString& name);  // throws DatabaseError when absent
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }

    // Editing.
    bool isEditable() const;
    DatasetState state() const;
    void edit();
    void append();   // new empty row, positioned as current
    void post();     // INSERT/UPDATE, then the dataset shows the stored row in its place of the order
    void cancel();
    void remove();   // DELETE the current row; moves to the next one (or the previous at the end)
    bool isModified() const;
    // Key of the current row (null when not keyed or inserting).
    QVariant key() const;
    bool gotoKey(const QVariant& key);

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void stateChanged();
    void fieldChanged(const QString& name);
    void beforePost();
    void afterPost();
    void afterCancel();
    void afterDelete();

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A value as plain text, the way the command line prints it: NULL for null,
// numbers with a point and no superfluous zeros (2770.5, 230), dates as
// stored (2024-03-01, with the time when there is one), Yes/No as 1/0.
QString plainText(const QVariant& value);

} // namespace rzt::sql
