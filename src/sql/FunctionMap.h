#pragma once

// The Access functions the translator knows, one row each: name, number of
// arguments, kind of the result and the emitter that writes the SQLite
// call. A name not in the table is written as it stands (SQLite's own
// functions, with a result of unknown kind). Internal to the translator.

#include "sql/SqlAst.h"

#include <QString>
#include <vector>

namespace rzt::sql::translation {

// What the emitter knows of the kind of an expression's values.
enum class Kind { Unknown, Text, Number, Date, Boolean };

inline bool numeric(Kind k)
{
    return k == Kind::Number || k == Kind::Boolean;
}

// An emitted expression with what is known of it.
struct Typed
{
    QString sql;
    Kind kind = Kind::Unknown;
    bool ptbr = false;    // a base-table text column: compares with PTBR by itself
    QString baseColumn;   // the base-table column a plain column reference names
    int sourceIndex = -1; // its source in the scope
    bool aggregate = false;
};

struct FunctionInfo;

// A call being written: the row of the table, the call as parsed and its
// arguments as already emitted.
struct FunctionCall
{
    const FunctionInfo& info;
    const ast::Expr& expr;
    const std::vector<Typed>& args;
};

using FunctionEmitter = Typed (*)(const FunctionCall& call);

struct FunctionInfo
{
    const char* name;     // as Access spells it, in capitals
    int minArgs, maxArgs; // maxArgs < 0: no upper limit
    Kind kind;            // of the result; Kind::Unknown when the emitter works it out
    FunctionEmitter write;
    const char* sqlite = nullptr; // the function a plain call writes
    bool aggregate = false;
};

// The row for a name (any case), or nullptr.
const FunctionInfo* findFunction(const QString& name);

// The whole table (documentation and tests).
const std::vector<FunctionInfo>& functionTable();

[[noreturn]] void wrongArgumentCount(const ast::Expr& call);

} // namespace rzt::sql::translation
