/*
 * Parses one statement of the Access dialect into an ast::Statement. tokenize first turns the text
 * into a token vector ending in an End token, keeping 1-based source positions for messages; the
 * Parser then walks that vector by recursive descent, with one method per precedence level for
 * expressions and one per statement kind. Every failure throws DatabaseError, and Nesting counts
 * the depth of the tree under construction so that deep input stops at kMaxNesting instead of
 * recursing without bound.
 */
#include "sql/SqlParser.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace rzt::sql {

namespace {

bool isIdentStart(QChar c)
{
    // Any character from 0x80 up can start a name, in line with needsQuoting in SqlNames.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}
bool isIdentPart(QChar c)
{
    return isIdentStart(c) || c.isDigit();
}

[[noreturn]] void lexError(int pos, const QString& what)
{
    throw DatabaseError(QStringLiteral("Erro de sintaxe na posição %1: %2.").arg(pos).arg(what));
}

} // namespace

void syntaxError(const Token& token, const QString& detail)
{
    QString msg;
    // An End token has no text to show, so the message reports that the statement ended early.
    if (token.type == TokenType::End)
        msg = QStringLiteral("Erro de sintaxe: a instrução termina antes do esperado (posição %1)")
                  .arg(token.pos);
    else {
        QString shown = token.text;
        // The delimiters the tokenizer stripped are put back so the message shows the token as it
        // was typed.
        if (token.type == TokenType::String)
            shown = QLatin1Char('\'') + shown + QLatin1Char('\'');
        else if (token.type == TokenType::Parameter)
            shown = QLatin1Char(':') + shown;
        else if (token.type == TokenType::Date)
            shown = QLatin1Char('#') + shown + QLatin1Char('#');
        msg = QStringLiteral("Erro de sintaxe perto de \"%1\" na posição %2").arg(shown).arg(token.pos);
    }
    if (!detail.isEmpty()) msg += QStringLiteral(": ") + detail;
    throw DatabaseError(msg + QLatin1Char('.'));
}

void tooDeep(int pos)
{
    throw DatabaseError(
        QStringLiteral("A instrução SQL tem expressões aninhadas demais (mais de %1 níveis) perto "
                       "da posição %2.")
            .arg(kMaxNesting)
            .arg(pos));
}

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        // Positions are 1-based, which is how the messages report them.
        t.pos = i + 1;
        if (c == QLatin1Char('[')) {
            // A bracketed name ends at the first ], with no escape, so the name itself can never
            // contain ].
            int end = int(sql.indexOf(QLatin1Char(']'), i + 1));
            if (end < 0) lexError(t.pos, QStringLiteral("colchete sem fechamento"));
            t.type = TokenType::Identifier;
            t.text = sql.mid(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += sql[j++];
            }
            if (!closed) lexError(t.pos, QStringLiteral("texto sem aspas de fechamento"));
            t.type = TokenType::String;
            t.text = value;
            i = j + 1;
        } else if (c == QLatin1Char('#')) {
            int end = int(sql.indexOf(QLatin1Char('#'), i + 1));
            if (end < 0) lexError(t.pos, QStringLiteral("data sem # de fechamento"));
            t.type = TokenType::Date;
            // Only the text between the # signs is kept, trimmed; isoFromDateLiteral reads it
            // later.
            t.text = sql.mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentPart(sql[j]))
                ++j;
            t.type = TokenType::Parameter;
            t.text = sql.mid(i + 1, j - i - 1);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            // An exponent is taken only when digits follow it; for "1e" j stays on the e, and the
            // check below then rejects the number.
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-'))) ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            // A number followed directly by a letter, as in 12abc, is an error rather than two
            // tokens.
            if (j < n && isIdentStart(sql[j])) lexError(t.pos, QStringLiteral("número mal formado"));
            t.type = TokenType::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentPart(sql[j]))
                ++j;
            t.type = TokenType::Identifier;
            t.text = sql.mid(i, j - i);
            i = j;
        } else {
            static const char* const twoChar[] = {"<>", "<=", ">=", "!="};
            t.type = TokenType::Symbol;
            bool matched = false;
            // Two-character operators are tried first, so "<=" is one token rather than "<"
            // followed by "=".
            for (const char* op : twoChar) {
                if (i + 1 < n && sql[i] == QLatin1Char(op[0]) && sql[i + 1] == QLatin1Char(op[1])) {
                    t.text = QString::fromLatin1(op);
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (!QStringLiteral("(),.*+-/\\&=<>;^").contains(c))
                    lexError(t.pos, QStringLiteral("caractere inesperado \"%1\"").arg(c));
                t.text = c;
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.type = TokenType::End;
    // The End token sits one past the last character, so an error at the end of the text still has
    // a position.
    end.pos = n + 1;
    out.push_back(end);
    return out;
}

namespace {

using namespace ast;

// Words that end an expression or a name list and so cannot be aliases.
const QSet<QString>& reservedWords()
{
    // Words that cannot stand as bare names or aliases. An alias with no AS is recognised only
    // when the next identifier is outside this set, so "SELECT a b FROM t" gives a the alias b,
    // while in "SELECT a FROM t" FROM ends the item.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),  QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("FROM"),    QStringLiteral("WHERE"),    QStringLiteral("GROUP"),
        QStringLiteral("BY"),      QStringLiteral("HAVING"),   QStringLiteral("ORDER"),
        QStringLiteral("ASC"),     QStringLiteral("DESC"),     QStringLiteral("UNION"),
        QStringLiteral("ALL"),     QStringLiteral("AS"),       QStringLiteral("ON"),
        QStringLiteral("JOIN"),    QStringLiteral("INNER"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),   QStringLiteral("OUTER"),    QStringLiteral("AND"),
        QStringLiteral("OR"),      QStringLiteral("NOT"),      QStringLiteral("IN"),
        QStringLiteral("IS"),      QStringLiteral("NULL"),     QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("EXISTS"),   QStringLiteral("INSERT"),
        QStringLiteral("INTO"),    QStringLiteral("VALUES"),   QStringLiteral("UPDATE"),
        QStringLiteral("SET"),     QStringLiteral("DELETE"),   QStringLiteral("MOD"),
        QStringLiteral("CROSS"),   QStringLiteral("TRUE"),     QStringLiteral("FALSE"),
    };
    return words;
}

class Parser
{
public:
    explicit Parser(const QString& sql) : m_tokens(tokenize(sql)) {}

    Statement statement()
    {
        Statement st;
        const Token& t = peek();
        // A statement opening with "(" is taken as a parenthesised select.
        if (isWord(t, "SELECT") || isSymbol(t, "(")) {
            st.kind = StatementKind::Select;
            st.query = query();
        } else if (isWord(t, "INSERT"))
            insert(st);
        else if (isWord(t, "UPDATE"))
            update(st);
        else if (isWord(t, "DELETE"))
            remove(st);
        else if (isWord(t, "CREATE"))
            create(st);
        else if (isWord(t, "ALTER"))
            alter(st);
        else if (isWord(t, "DROP"))
            drop(st);
        else
            syntaxError(t, QStringLiteral("instrução desconhecida"));
        // One trailing semicolon is allowed; any other token left after the statement is an error.
        if (isSymbol(peek(), ";")) next();
        if (peek().type != TokenType::End) syntaxError(peek());
        return st;
    }

private:
    std::vector<Token> m_tokens;
    // Tokens are not added or removed after construction, so the references that peek and next
    // return stay valid for the Parser's whole life.
    size_t m_at = 0;
    int m_depth = 0;

    // Counts how deep the tree being built is: every nested expression,
    // query or bracketed table, every NOT and sign, every operator of a
    // chain (a chain of n operators is a tree n deep).
    class Nesting
    {
    public:
        // With enter false the object adds nothing until deeper is called, which chain loops do
        // once per operator.
        explicit Nesting(Parser& p, bool enter = true) : m_p(p)
        {
            if (enter) deeper();
        }
        // The destructor gives back exactly what this object added, so the depth returns to its
        // old value on normal exit and when an error unwinds the stack.
        ~Nesting() { m_p.m_depth -= m_added; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        void deeper()
        {
            ++m_added;
            // The reported position is the token in view when the limit was passed.
            if (++m_p.m_depth > kMaxNesting) tooDeep(m_p.peek().pos);
        }

    private:
        Parser& m_p;
        int m_added = 0;
    };

    const Token& peek(size_t ahead = 0) const
    {
        // Looking past the end gives the End token rather than reading out of range.
        size_t i = std::min(m_at + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    const Token& next()
    {
        const Token& t = m_tokens[m_at];
        // next never moves past the End token, so repeated calls at the end keep returning it.
        if (m_at + 1 < m_tokens.size()) ++m_at;
        return t;
    }
    static bool isWord(const Token& t, const char* word)
    {
        // A bracketed word is never a keyword: [Select] is a name.
        return t.type == TokenType::Identifier && !t.quoted &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    static bool isSymbol(const Token& t, const char* s)
    {
        return t.type == TokenType::Symbol && t.text == QLatin1String(s);
    }
    static bool isReserved(const Token& t)
    {
        // Bracketed words are never reserved, so [From] can still be used as a name or an alias.
        return t.type == TokenType::Identifier && !t.quoted && reservedWords().contains(t.text.toUpper());
    }
    bool accept(const char* word)
    {
        if (isWord(peek(), word)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptSymbol(const char* s)
    {
        if (isSymbol(peek(), s)) {
            next();
            return true;
        }
        return false;
    }
    void expect(const char* word)
    {
        if (!accept(word)) syntaxError(peek(), QStringLiteral("esperava %1").arg(QLatin1String(word)));
    }
    void expectSymbol(const char* s)
    {
        if (!acceptSymbol(s)) syntaxError(peek(), QStringLiteral("esperava \"%1\"").arg(QLatin1String(s)));
    }
    QString name()
    {
        const Token& t = peek();
        if (t.type != TokenType::Identifier || isReserved(t))
            syntaxError(t, QStringLiteral("esperava um nome"));
        next();
        return t.text;
    }
    // table or column name, possibly written owner.name: the last part is kept
    QString qualifiedName(QString* qualifier = nullptr)
    {
        QString n = name();
        // The dot is taken only when an identifier follows, so "t.*" is left alone for the caller.
        if (isSymbol(peek(), ".") && peek(1).type == TokenType::Identifier) {
            next();
            if (qualifier) *qualifier = n;
            n = name();
        }
        return n;
    }

    // ---- queries -------------------------------------------------------

    std::unique_ptr<Query> query()
    {
        Nesting nesting(*this);
        auto q = std::make_unique<Query>();
        q->cores.push_back(queryPart(*q));
        // Each UNION adds one flag, so unionAll always holds one entry fewer than cores.
        while (accept("UNION")) {
            q->unionAll.push_back(accept("ALL"));
            q->cores.push_back(queryPart(*q));
        }
        // An ORDER BY after the last member applies to the whole compound.
        if (accept("ORDER")) {
            expect("BY");
            do {
                OrderItem item;
                item.expr = expression();
                if (accept("DESC"))
                    item.descending = true;
                else
                    accept("ASC");
                q->orderBy.push_back(std::move(item));
            } while (acceptSymbol(","));
        }
        return q;
    }

    // A member of a compound select, possibly in parentheses.
    SelectCore queryPart(Query& owner)
    {
        if (isSymbol(peek(), "(")) {
            const Token& open = next();
            auto inner = query();
            expectSymbol(")");
            // Only a single plain select may be parenthesised, because its core is moved out and
            // used as one member of the owner.
            if (inner->cores.size() != 1 || !inner->orderBy.empty())
                syntaxError(open, QStringLiteral("parênteses em volta de uma consulta composta"));
            (void)owner;
            return std::move(inner->cores.front());
        }
        return selectCore();
    }

    SelectCore selectCore()
    {
        expect("SELECT");
        SelectCore core;
        if (accept("DISTINCT"))
            core.distinct = true;
        else
            accept("ALL");
        if (isWord(peek(), "TOP")) {
            next();
            const Token& n = next();
            bool ok = false;
            qint64 v = n.text.toLongLong(&ok);
            // The value must be a non-negative integer written as a number, so TOP 1.5 or TOP -1
            // is rejected.
            if (n.type != TokenType::Number || !ok || v < 0)
                syntaxError(n, QStringLiteral("TOP espera um número inteiro"));
            if (isWord(peek(), "PERCENT"))
                syntaxError(peek(), QStringLiteral("TOP ... PERCENT não é aceito"));
            core.top = v;
        }
        do {
            SelectItem item;
            item.expr = expression();
            if (accept("AS"))
                item.alias = name();
            else if (peek().type == TokenType::Identifier && !isReserved(peek()))
                item.alias = name();
            core.items.push_back(std::move(item));
        } while (acceptSymbol(","));
        // FROM is optional, so a select of expressions alone parses; commas separate independent
        // table expressions.
        if (accept("FROM")) {
            do
                core.from.push_back(tableExpression());
            while (acceptSymbol(","));
        }
        if (accept("WHERE")) core.where = expression();
        if (accept("GROUP")) {
            expect("BY");
            do
                core.groupBy.push_back(expression());
            while (acceptSymbol(","));
        }
        if (accept("HAVING")) core.having = expression();
        return core;
    }

    std::unique_ptr<TableRef> tableExpression()
    {
        // Joins nest to the left: a JOIN b ON x JOIN c ON y becomes Join(Join(a, b), c), one level
        // deeper for each join.
        auto left = tablePrimary();
        Nesting chain(*this, false);
        for (;;) {
            JoinType type;
            const Token& at = peek();
            if (accept("INNER"))
                type = JoinType::Inner;
            else if (accept("LEFT")) {
                accept("OUTER");
                type = JoinType::Left;
            } else if (accept("RIGHT")) {
                accept("OUTER");
                type = JoinType::Right;
            } else if (isWord(peek(), "JOIN"))
                type = JoinType::Inner;
            else
                break;
            expect("JOIN");
            chain.deeper();
            auto join = std::make_unique<TableRef>();
            join->kind = TableRef::Join;
            join->pos = at.pos;
            join->joinType = type;
            join->left = std::move(left);
            join->right = tablePrimary();
            expect("ON");
            join->on = expression();
            left = std::move(join);
        }
        return left;
    }

    std::unique_ptr<TableRef> tablePrimary()
    {
        Nesting nesting(*this);
        const Token& t = peek();
        if (isSymbol(t, "(")) {
            next();
            // An opening parenthesis starts a derived table when SELECT follows, and otherwise a
            // bracketed table expression.
            if (isWord(peek(), "SELECT")) {
                auto ref = std::make_unique<TableRef>();
                ref->kind = TableRef::Derived;
                ref->pos = t.pos;
                ref->query = query();
                expectSymbol(")");
                ref->alias = optionalAlias();
                return ref;
            }
            auto inner = tableExpression();
            expectSymbol(")");
            inner->parenthesised = true;
            // An alias after the parentheses applies only to a single table; after a join it is
            // not read, so the token that follows is left for the caller.
            if (inner->kind != TableRef::Join) {
                QString alias = optionalAlias();
                if (!alias.isEmpty()) inner->alias = alias;
            }
            return inner;
        }
        auto ref = std::make_unique<TableRef>();
        ref->kind = TableRef::Table;
        ref->pos = t.pos;
        ref->name = qualifiedName();
        ref->alias = optionalAlias();
        return ref;
    }

    QString optionalAlias()
    {
        if (accept("AS")) return name();
        if (peek().type == TokenType::Identifier && !isReserved(peek())) return name();
        return {};
    }

    // ---- expressions ---------------------------------------------------

    static ExprPtr make(ExprKind kind, int pos)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = pos;
        return e;
    }
    static ExprPtr binary(Op op, ExprPtr a, ExprPtr b, int pos)
    {
        auto e = make(ExprKind::Binary, pos);
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

public:
    ExprPtr expression()
    {
        Nesting nesting(*this);
        // Precedence levels from loosest to tightest: OR, AND, NOT, comparisons, &, + and -, MOD,
        // \, * and /, signs, ^. A sign binds looser than ^, so -2^2 parses as -(2^2).
        return orExpr();
    }

private:
    ExprPtr orExpr()
    {
        auto e = andExpr();
        Nesting chain(*this, false);
        while (isWord(peek(), "OR")) {
            int pos = next().pos;
            chain.deeper();
            // Each loop builds a left-leaning tree: a OR b OR c becomes (a OR b) OR c.
            e = binary(Op::Or, std::move(e), andExpr(), pos);
        }
        return e;
    }
    ExprPtr andExpr()
    {
        auto e = notExpr();
        Nesting chain(*this, false);
        while (isWord(peek(), "AND")) {
            int pos = next().pos;
            chain.deeper();
            e = binary(Op::And, std::move(e), notExpr(), pos);
        }
        return e;
    }
    ExprPtr notExpr()
    {
        if (isWord(peek(), "NOT")) {
            Nesting nesting(*this);
            int pos = next().pos;
            auto e = make(ExprKind::Unary, pos);
            e->op = Op::Not;
            // NOT takes another NOT, so NOT NOT x nests.
            e->args.push_back(notExpr());
            return e;
        }
        return comparison();
    }
    ExprPtr comparison()
    {
        auto left = concat();
        Nesting chain(*this, false);
        for (;;) {
            const Token& t = peek();
            Op op = Op::None;
            if (t.type == TokenType::Symbol) {
                if (t.text == QLatin1String("="))
                    op = Op::Eq;
                else if (t.text == QLatin1String("<>") || t.text == QLatin1String("!="))
                    op = Op::Ne;
                else if (t.text == QLatin1String("<"))
                    op = Op::Lt;
                else if (t.text == QLatin1String("<="))
                    op = Op::Le;
                else if (t.text == QLatin1String(">"))
                    op = Op::Gt;
                else if (t.text == QLatin1String(">="))
                    op = Op::Ge;
            }
            if (op != Op::None) {
                next();
                chain.deeper();
                // Comparisons chain to the left as well, so a = b = c becomes (a = b) = c.
                left = binary(op, std::move(left), concat(), t.pos);
                continue;
            }
            bool negated = false;
            size_t save = m_at;
            // NOT here belongs to a following LIKE, BETWEEN or IN; otherwise the saved position is
            // restored below and the NOT is left for the caller.
            if (isWord(t, "NOT")) {
                next();
                negated = true;
            }
            const Token& w = peek();
            if (isWord(w, "LIKE")) {
                next();
                chain.deeper();
                auto e = binary(Op::Like, std::move(left), concat(), w.pos);
                e->negated = negated;
                left = std::move(e);
            } else if (isWord(w, "BETWEEN")) {
                next();
                chain.deeper();
                auto e = make(ExprKind::Between, w.pos);
                e->negated = negated;
                e->args.push_back(std::move(left));
                // Both bounds are read at the & level, so the AND between them belongs to BETWEEN
                // and is not read as a logical AND.
                e->args.push_back(concat());
                expect("AND");
                e->args.push_back(concat());
                left = std::move(e);
            } else if (isWord(w, "IN")) {
                next();
                chain.deeper();
                expectSymbol("(");
                if (isWord(peek(), "SELECT")) {
                    auto e = make(ExprKind::InSelect, w.pos);
                    e->negated = negated;
                    e->args.push_back(std::move(left));
                    e->query = query();
                    left = std::move(e);
                } else {
                    auto e = make(ExprKind::InList, w.pos);
                    e->negated = negated;
                    e->args.push_back(std::move(left));
                    do
                        e->args.push_back(expression());
                    while (acceptSymbol(","));
                    left = std::move(e);
                }
                expectSymbol(")");
            } else if (!negated && isWord(w, "IS")) {
                next();
                chain.deeper();
                auto e = make(ExprKind::IsNull, w.pos);
                e->negated = accept("NOT");
                expect("NULL");
                e->args.push_back(std::move(left));
                left = std::move(e);
            } else {
                m_at = save;
                break;
            }
        }
        return left;
    }
    ExprPtr concat()
    {
        auto e = additive();
        Nesting chain(*this, false);
        while (isSymbol(peek(), "&")) {
            int pos = next().pos;
            chain.deeper();
            e = binary(Op::Concat, std::move(e), additive(), pos);
        }
        return e;
    }
    ExprPtr additive()
    {
        auto e = modulo();
        Nesting chain(*this, false);
        for (;;) {
            if (isSymbol(peek(), "+")) {
                int pos = next().pos;
                chain.deeper();
                e = binary(Op::Add, std::move(e), modulo(), pos);
            } else if (isSymbol(peek(), "-")) {
                int pos = next().pos;
                chain.deeper();
                e = binary(Op::Sub, std::move(e), modulo(), pos);
            } else
                return e;
        }
    }
    ExprPtr modulo()
    {
        auto e = intDivision();
        Nesting chain(*this, false);
        while (isWord(peek(), "MOD")) {
            int pos = next().pos;
            chain.deeper();
            e = binary(Op::Mod, std::move(e), intDivision(), pos);
        }
        return e;
    }
    ExprPtr intDivision()
    {
        auto e = multiplicative();
        Nesting chain(*this, false);
        while (isSymbol(peek(), "\\")) {
            int pos = next().pos;
            chain.deeper();
            e = binary(Op::IntDiv, std::move(e), multiplicative(), pos);
        }
        return e;
    }
    ExprPtr multiplicative()
    {
        auto e = unary();
        Nesting chain(*this, false);
        for (;;) {
            if (isSymbol(peek(), "*")) {
                int pos = next().pos;
                chain.deeper();
                e = binary(Op::Mul, std::move(e), unary(), pos);
            } else if (isSymbol(peek(), "/")) {
                int pos = next().pos;
                chain.deeper();
                e = binary(Op::Div, std::move(e), unary(), pos);
            } else
                return e;
        }
    }
    ExprPtr unary()
    {
        if (isSymbol(peek(), "-") || isSymbol(peek(), "+")) {
            Nesting nesting(*this);
            const Token& t = next();
            auto e = make(ExprKind::Unary, t.pos);
            e->op = t.text == QLatin1String("-") ? Op::Neg : Op::Plus;
            e->args.push_back(unary());
            return e;
        }
        return power();
    }
    ExprPtr power()
    {
        auto e = primary();
        Nesting chain(*this, false);
        while (isSymbol(peek(), "^")) {
            int pos = next().pos;
            chain.deeper();
            // The operand on the right is a primary, so 2^3^2 parses as (2^3)^2.
            e = binary(Op::Pow, std::move(e), primary(), pos);
        }
        return e;
    }

    ExprPtr primary()
    {
        const Token& t = peek();
        // syntaxError never returns, so no case falls into the next one.
        switch (t.type) {
        case TokenType::Number: {
            next();
            auto e = make(ExprKind::Number, t.pos);
            e->text = t.text;
            return e;
        }
        case TokenType::String: {
            next();
            auto e = make(ExprKind::String, t.pos);
            e->text = t.text;
            return e;
        }
        case TokenType::Date: {
            next();
            auto e = make(ExprKind::Date, t.pos);
            e->text = isoFromDateLiteral(t);
            return e;
        }
        case TokenType::Parameter: {
            next();
            auto e = make(ExprKind::Param, t.pos);
            e->text = t.text;
            return e;
        }
        case TokenType::Symbol:
            if (t.text == QLatin1String("(")) {
                next();
                if (isWord(peek(), "SELECT")) {
                    auto e = make(ExprKind::Subquery, t.pos);
                    e->query = query();
                    expectSymbol(")");
                    return e;
                }
                auto e = expression();
                expectSymbol(")");
                return e;
            }
            if (t.text == QLatin1String("*")) {
                next();
                return make(ExprKind::Star, t.pos);
            }
            syntaxError(t);
        case TokenType::Identifier:
            return identifierExpression();
        case TokenType::End:
            syntaxError(t);
        }
        syntaxError(t);
    }

    ExprPtr identifierExpression()
    {
        const Token& t = next();
        if (!t.quoted) {
            // NULL, TRUE, FALSE and EXISTS are keywords only when unbracketed; [Null] is a column.
            if (isWord(t, "NULL")) return make(ExprKind::Null, t.pos);
            if (isWord(t, "TRUE") || isWord(t, "FALSE")) {
                auto e = make(ExprKind::Bool, t.pos);
                e->text = isWord(t, "TRUE") ? QStringLiteral("1") : QStringLiteral("0");
                return e;
            }
            if (isWord(t, "EXISTS")) {
                expectSymbol("(");
                auto e = make(ExprKind::Exists, t.pos);
                e->query = query();
                expectSymbol(")");
                return e;
            }
            // LEFT and RIGHT are also functions
            const bool call = isSymbol(peek(), "(");
            // LEFT and RIGHT are reserved for joins but may still name functions when a "("
            // follows.
            if (isReserved(t) && !(call && (isWord(t, "LEFT") || isWord(t, "RIGHT")))) syntaxError(t);
            if (call) {
                next();
                auto e = make(ExprKind::Call, t.pos);
                e->text = t.text;
                if (!acceptSymbol(")")) {
                    // DISTINCT inside a call is recorded in the negated flag, as in COUNT(DISTINCT
                    // x).
                    if (accept("DISTINCT")) e->negated = true; // aggregate over distinct values
                    do
                        e->args.push_back(expression());
                    while (acceptSymbol(","));
                    expectSymbol(")");
                }
                return e;
            }
        }
        if (isSymbol(peek(), ".")) {
            next();
            if (isSymbol(peek(), "*")) {
                next();
                auto e = make(ExprKind::Star, t.pos);
                e->qualifier = t.text;
                return e;
            }
            const Token& col = peek();
            if (col.type != TokenType::Identifier)
                syntaxError(col, QStringLiteral("esperava o nome de uma coluna"));
            next();
            auto e = make(ExprKind::Column, t.pos);
            e->qualifier = t.text;
            e->text = col.text;
            // The column counts as bracketed when either part was written in brackets.
            e->quoted = col.quoted || t.quoted;
            return e;
        }
        auto e = make(ExprKind::Column, t.pos);
        e->text = t.text;
        e->quoted = t.quoted;
        return e;
    }

    static QString isoFromDateLiteral(const Token& t)
    {
        static const QRegularExpression re(QStringLiteral(
            R"(^(?:(\d{1,2})/(\d{1,2})/(\d{2,4})|(\d{4})-(\d{1,2})-(\d{1,2}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
        const auto m = re.match(t.text);
        // Every part of the pattern is optional, so empty text matches it and must be rejected
        // separately.
        if (!m.hasMatch() || t.text.isEmpty()) syntaxError(t, QStringLiteral("data inválida"));
        QDate date;
        if (!m.captured(1).isEmpty()) {
            int year = m.captured(3).toInt();
            // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
            if (m.captured(3).size() <= 2) year += year < 30 ? 2000 : 1900;
            date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
        } else if (!m.captured(4).isEmpty())
            date = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        else
            date = QDate(1899, 12, 30);
        if (!date.isValid()) syntaxError(t, QStringLiteral("data inválida"));
        QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
        if (!m.captured(7).isEmpty()) {
            int h = m.captured(7).toInt();
            const QString ampm = m.captured(10).toUpper();
            // The AM/PM marker maps hours onto a 24-hour clock: 1 PM becomes 13 and 12 AM becomes
            // 0, while 12 PM stays 12.
            if (ampm == QLatin1String("PM") && h < 12)
                h += 12;
            else if (ampm == QLatin1String("AM") && h == 12)
                h = 0;
            QTime time(h, m.captured(8).toInt(), m.captured(9).toInt());
            if (!time.isValid()) syntaxError(t, QStringLiteral("hora inválida"));
            // A time of exactly midnight is left out, so such a literal gives the date alone.
            if (time != QTime(0, 0)) iso += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
        }
        return iso;
    }

    // ---- DML -----------------------------------------------------------

    void insert(Statement& st)
    {
        next();
        expect("INTO");
        st.kind = StatementKind::Insert;
        st.table = qualifiedName();
        // The column list is optional; without it the values go to the table's columns in order.
        if (isSymbol(peek(), "(")) {
            next();
            do
                st.insertColumns << qualifiedName();
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (accept("VALUES")) {
            expectSymbol("(");
            do
                st.insertValues.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
        } else if (isWord(peek(), "SELECT") || isSymbol(peek(), "("))
            st.query = query();
        else
            syntaxError(peek(), QStringLiteral("esperava VALUES ou SELECT"));
    }

    void update(Statement& st)
    {
        next();
        st.kind = StatementKind::Update;
        st.table = qualifiedName();
        st.alias = optionalAlias();
        expect("SET");
        do {
            Assignment a;
            a.column = qualifiedName();
            expectSymbol("=");
            a.value = expression();
            st.assignments.push_back(std::move(a));
        } while (acceptSymbol(","));
        if (accept("WHERE")) st.where = expression();
    }

    void remove(Statement& st)
    {
        next();
        st.kind = StatementKind::Delete;
        // The forms DELETE * FROM t and DELETE t.* FROM t are accepted; the name before .* is read
        // and discarded, and the table after FROM is the one used.
        if (!isWord(peek(), "FROM")) {
            // DELETE * FROM t, DELETE t.* FROM t
            if (acceptSymbol("*")) {
            } else {
                name();
                expectSymbol(".");
                expectSymbol("*");
            }
        }
        expect("FROM");
        st.table = qualifiedName();
        st.alias = optionalAlias();
        if (accept("WHERE")) st.where = expression();
    }

    // ---- DDL -----------------------------------------------------------

    void create(Statement& st)
    {
        next();
        if (accept("UNIQUE")) {
            st.uniqueIndex = true;
            expect("INDEX");
            createIndex(st);
            return;
        }
        if (accept("INDEX")) {
            createIndex(st);
            return;
        }
        expect("TABLE");
        st.kind = StatementKind::CreateTable;
        st.table = qualifiedName();
        expectSymbol("(");
        QStringList keyColumns;
        do {
            if (accept("CONSTRAINT")) {
                name();
                tableKey(keyColumns);
            } else if (isWord(peek(), "PRIMARY"))
                tableKey(keyColumns);
            else
                st.columns << columnDefinition();
        } while (acceptSymbol(","));
        expectSymbol(")");
        // Table-level keys are applied only after every column has been read, so a PRIMARY KEY
        // clause may come before the columns it names; names are matched case-insensitively, and a
        // name that matches no column throws.
        for (const QString& key : keyColumns) {
            bool found = false;
            for (ColumnDef& c : st.columns) {
                if (c.name.compare(key, Qt::CaseInsensitive) == 0) {
                    c.primaryKey = true;
                    found = true;
                }
            }
            if (!found)
                throw DatabaseError(
                    QStringLiteral("A chave primária cita a coluna %1, que não existe na tabela.").arg(key));
        }
    }

    void tableKey(QStringList& keyColumns)
    {
        // A CONSTRAINT clause, whose name has already been read, may only be PRIMARY KEY.
        if (!accept("PRIMARY")) syntaxError(peek(), QStringLiteral("só restrições PRIMARY KEY são aceitas"));
        expect("KEY");
        expectSymbol("(");
        do
            keyColumns << name();
        while (acceptSymbol(","));
        expectSymbol(")");
    }

    void createIndex(Statement& st)
    {
        st.kind = StatementKind::CreateIndex;
        st.indexName = name();
        expect("ON");
        st.table = qualifiedName();
        expectSymbol("(");
        do {
            QString col = name();
            if (accept("DESC"))
                col += QStringLiteral(" DESC");
            else
                accept("ASC");
            st.indexColumns << col;
        } while (acceptSymbol(","));
        expectSymbol(")");
        if (accept("WITH")) {
            // WITH PRIMARY / DISALLOW NULL / IGNORE NULL: accepted, not enforced
            while (peek().type == TokenType::Identifier)
                next();
        }
    }

    ColumnDef columnDefinition()
    {
        ColumnDef c;
        c.name = name();
        const Token& typeToken = peek();
        // The type is read with name(), so a reserved word cannot stand as a type, and it is
        // compared in upper case.
        const QString type = name().toUpper();
        int width = 0;
        if (acceptSymbol("(")) {
            const Token& w = next();
            bool ok = false;
            width = w.text.toInt(&ok);
            if (w.type != TokenType::Number || !ok || width <= 0)
                syntaxError(w, QStringLiteral("largura inválida"));
            // A second number, as in NUMERIC(10, 2), is consumed without being checked, and only
            // the first is kept as the width.
            if (acceptSymbol(",")) // precision, scale of NUMERIC: ignored
                next();
            expectSymbol(")");
        }
        if (type == QLatin1String("VARCHAR") || type == QLatin1String("TEXT") ||
            type == QLatin1String("STRING") || type == QLatin1String("NVARCHAR") ||
            type == QLatin1String("ALPHANUMERIC")) {
            c.type = AccessType::Text;
            // Text types without a width get 255.
            c.width = width > 0 ? width : 255;
        } else if (type == QLatin1String("CHAR") || type == QLatin1String("CHARACTER") ||
                   type == QLatin1String("NCHAR")) {
            c.type = AccessType::FixedText;
            c.width = width > 0 ? width : 255;
        } else if (type == QLatin1String("DOUBLE") || type == QLatin1String("FLOAT") ||
                   type == QLatin1String("REAL") || type == QLatin1String("SINGLE") ||
                   type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL") ||
                   type == QLatin1String("FLOAT8") || type == QLatin1String("NUMBER")) {
            c.type = AccessType::Double;
            if (type == QLatin1String("DOUBLE")) accept("PRECISION");
        } else if (type == QLatin1String("CURRENCY") || type == QLatin1String("MONEY"))
            c.type = AccessType::Currency;
        else if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME") ||
                 type == QLatin1String("TIME") || type == QLatin1String("TIMESTAMP"))
            c.type = AccessType::DateTime;
        else if (type == QLatin1String("LOGICAL") || type == QLatin1String("BIT") ||
                 type == QLatin1String("YESNO") || type == QLatin1String("BOOLEAN") ||
                 type == QLatin1String("LOGICAL1"))
            c.type = AccessType::Boolean;
        else if (type == QLatin1String("BYTE") || type == QLatin1String("TINYINT") ||
                 type == QLatin1String("INTEGER1"))
            c.type = AccessType::Byte;
        else if (type == QLatin1String("INTEGER") || type == QLatin1String("LONG") ||
                 type == QLatin1String("INT") || type == QLatin1String("SMALLINT") ||
                 type == QLatin1String("SHORT") || type == QLatin1String("INTEGER4") ||
                 type == QLatin1String("INTEGER2"))
            c.type = AccessType::Integer;
        else if (type == QLatin1String("COUNTER") || type == QLatin1String("AUTOINCREMENT") ||
                 type == QLatin1String("AUTONUMBER") || type == QLatin1String("IDENTITY"))
            c.type = AccessType::AutoNumber;
        else
            syntaxError(typeToken, QStringLiteral("tipo de campo desconhecido"));
        // The modifiers may come in any order and may repeat; NULL alone is accepted and changes
        // nothing.
        for (;;) {
            if (accept("NOT")) {
                expect("NULL");
                c.notNull = true;
            } else if (accept("NULL")) {
            } else if (accept("PRIMARY")) {
                expect("KEY");
                c.primaryKey = true;
            } else if (accept("CONSTRAINT")) {
                name();
                expect("PRIMARY");
                expect("KEY");
                c.primaryKey = true;
            } else
                break;
        }
        return c;
    }

    void alter(Statement& st)
    {
        next();
        expect("TABLE");
        st.table = qualifiedName();
        if (accept("ADD")) {
            accept("COLUMN");
            // ADD takes only column definitions; constraints are rejected here.
            if (isWord(peek(), "CONSTRAINT") || isWord(peek(), "PRIMARY"))
                syntaxError(peek(), QStringLiteral("restrições não são aceitas em ALTER TABLE"));
            st.kind = StatementKind::AlterAdd;
            do {
                accept("COLUMN");
                st.columns << columnDefinition();
            } while (acceptSymbol(","));
        } else if (accept("ALTER")) {
            accept("COLUMN");
            st.kind = StatementKind::AlterColumn;
            st.columns << columnDefinition();
        } else if (accept("DROP")) {
            accept("COLUMN");
            st.kind = StatementKind::AlterDrop;
            do {
                accept("COLUMN");
                st.dropColumns << name();
            } while (acceptSymbol(","));
        } else
            syntaxError(peek(), QStringLiteral("esperava ADD, ALTER ou DROP"));
    }

    void drop(Statement& st)
    {
        next();
        if (accept("INDEX")) {
            st.kind = StatementKind::DropIndex;
            st.indexName = name();
            // The table after ON is optional for DROP INDEX.
            if (accept("ON")) st.table = qualifiedName();
            return;
        }
        expect("TABLE");
        st.kind = StatementKind::DropTable;
        st.table = qualifiedName();
    }
};

} // namespace

ast::Statement parseStatement(const QString& sql)
{
    // Each call builds a new Parser, so no state is carried from one statement to the next.
    Parser p(sql);
    return p.statement();
}

} // namespace rzt::sql
