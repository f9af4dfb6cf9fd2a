#pragma once

// Tokenizer and recursive-descent parser of the Access dialect. Internal to
// the translator.

#include "sql/SqlAst.h"

#include <QString>
#include <vector>

namespace rzt::sql {

enum class TokenType { End, Identifier, Number, String, Date, Parameter, Symbol };

struct Token
{
    TokenType type = TokenType::End;
    QString text;        // identifier/keyword/symbol as written; string value; date text; parameter name
    int pos = 0;         // 1-based character position in the statement
    bool quoted = false; // identifier written in [brackets]
};

std::vector<Token> tokenize(const QString& sql);

// Throws DatabaseError on a syntax error.
ast::Statement parseStatement(const QString& sql);

// Message of a syntax error at a token.
[[noreturn]] void syntaxError(const Token& token, const QString& detail = {});

// How deep a statement may nest (brackets, subqueries, NOTs, signs, the
// operators of a chain). Real statements stay far below; the limit keeps
// the parser's and the emitter's recursion within the stack.
constexpr int kMaxNesting = 200;
[[noreturn]] void tooDeep(int pos);

} // namespace rzt::sql
