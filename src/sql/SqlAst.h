#pragma once

// Syntax tree of the Access dialect, as the parser builds it and the emitter
// walks it. Internal to the translator.

#include "sql/Translator.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace rzt::sql::ast {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
    Number, // text: the number as written
    String, // text: the value
    Date,   // text: ISO date (and time)
    Null,
    Bool,     // text: "1" or "0"
    Param,    // text: name without the colon
    Column,   // qualifier (may be empty), text: name
    Star,     // qualifier (may be empty)
    Unary,    // op, args[0]
    Binary,   // op, args[0], args[1]
    Between,  // args: value, low, high; negated
    InList,   // args: value, items...; negated
    InSelect, // args[0]: value; query; negated
    Exists,   // query
    IsNull,   // args[0]; negated
    Call,     // text: function name; args
    Subquery, // query (scalar)
};

enum class Op {
    None,
    Neg,
    Plus,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    Like,
};

struct Expr
{
    ExprKind kind = ExprKind::Null;
    int pos = 0;
    QString text;
    QString qualifier;
    bool quoted = false; // name written in [brackets]
    Op op = Op::None;
    bool negated = false;
    std::vector<ExprPtr> args;
    std::unique_ptr<Query> query;
};

struct SelectItem
{
    ExprPtr expr;
    QString alias;
};

enum class JoinType { Inner, Left, Right, Cross };

struct TableRef
{
    enum Kind { Table, Derived, Join } kind = Table;
    int pos = 0;
    QString name;                    // Table
    QString alias;                   // Table, Derived
    std::unique_ptr<Query> query;    // Derived
    std::unique_ptr<TableRef> left;  // Join
    std::unique_ptr<TableRef> right; // Join
    JoinType joinType = JoinType::Inner;
    ExprPtr on;
    bool parenthesised = false;
};

struct SelectCore
{
    bool distinct = false;
    std::optional<qint64> top;
    std::vector<SelectItem> items;
    std::vector<std::unique_ptr<TableRef>> from; // comma-separated items
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem
{
    ExprPtr expr;
    bool descending = false;
};

struct Query
{
    std::vector<SelectCore> cores;
    std::vector<bool> unionAll; // between cores[i] and cores[i + 1]
    std::vector<OrderItem> orderBy;
};

struct Assignment
{
    QString column;
    ExprPtr value;
};

struct Statement
{
    StatementKind kind = StatementKind::Select;
    std::unique_ptr<Query> query; // Select; Insert ... SELECT
    QString table;
    QString alias;
    QStringList insertColumns;
    std::vector<ExprPtr> insertValues;
    std::vector<Assignment> assignments;
    ExprPtr where;
    // DDL
    QList<ColumnDef> columns;
    QStringList dropColumns;
    QString indexName;
    bool uniqueIndex = false;
    QStringList indexColumns; // "name" or "name DESC"
};

} // namespace rzt::sql::ast
