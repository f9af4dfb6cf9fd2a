/*
 * Translates one Access SQL statement into SQLite SQL. translate parses the text into an
 * ast::Statement and an Emitter walks that tree against a SchemaProvider, returning a
 * TranslatedStatement. A query is built core by core: its FROM items become Sources in a Scope
 * first, and then the select list, WHERE, GROUP BY and HAVING are emitted against that scope. Each
 * scope links to its parent, so correlated subqueries can see outer names. Each expression comes
 * back as a Typed holding its SQL, its Kind, whether it already compares under PTBR and whether it
 * contains an aggregate; these flags decide collation, date arithmetic and concatenation.
 * Parameters are gathered across the whole statement, and the Deeper guard bounds recursion.
 */
#include "sql/Translator.h"

#include "sql/FunctionMap.h"
#include "sql/SqlAst.h"
#include "sql/SqlNames.h"
#include "sql/SqlParser.h"

#include <QHash>
#include <functional>
#include <sqlite3.h>

namespace rzt::sql {

namespace {

using namespace ast;
using translation::Kind;
using translation::Typed;

// Folds Access column types into the four kinds the emitter reasons about; every type not listed,
// Currency among them, counts as Number.
Kind kindOf(AccessType t)
{
    switch (t) {
    case AccessType::Text:
    case AccessType::FixedText:
        return Kind::Text;
    case AccessType::DateTime:
        return Kind::Date;
    case AccessType::Boolean:
        return Kind::Boolean;
    default:
        return Kind::Number;
    }
}

// Maps an expression kind to the value hint given for each result column; Unknown leaves the
// switch and reaches the final return.
ValueHint hintOf(Kind k)
{
    switch (k) {
    case Kind::Text:
        return ValueHint::Text;
    case Kind::Number:
        return ValueHint::Number;
    case Kind::Date:
        return ValueHint::Date;
    case Kind::Boolean:
        return ValueHint::Boolean;
    case Kind::Unknown:
        break;
    }
    return ValueHint::Unknown;
}

// What the emitter knows of one column visible through a source. ptbr is true for stored text
// columns and false once a column passes through a derived table. baseColumn names the schema
// column it reads and feeds the simple ORDER BY.
struct ColInfo
{
    QString name;
    Kind kind = Kind::Unknown;
    bool ptbr = false;
    QString baseColumn;
};

// One FROM item in scope, either a schema table or a derived table. When known is false it has no
// columns: an unqualified lookup skips it, but a qualified reference to it goes straight to
// unresolved.
struct Source
{
    QString table; // schema spelling; empty for a derived table
    QString alias;
    bool known = true; // columns are known
    bool derived = false;
    QList<ColInfo> columns;
    QString emitQualifier; // what qualified references print (empty: the name as written)

    // An alias hides the table name: once a source is aliased, only the alias matches,
    // case-insensitively.
    bool matches(const QString& q) const
    {
        if (!alias.isEmpty()) return alias.compare(q, Qt::CaseInsensitive) == 0;
        return table.compare(q, Qt::CaseInsensitive) == 0;
    }
    // Linear, case-insensitive search; the first match wins, so a name repeated in a derived
    // table's output resolves to its earliest column.
    const ColInfo* column(const QString& name) const
    {
        for (const ColInfo& c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
};

// One select-list item as later items and ORDER BY see it; a star item is stored with an empty
// alias so indexes stay aligned with the list.
struct ItemInfo
{
    QString alias;
    Typed value;
};

// The names one query core can see. Lookup walks parent outward for correlated subqueries. items
// and itemLimit expose only the select-list items before the current one, so an alias can be used
// by later items but not by its own item or earlier ones.
struct Scope
{
    std::vector<Source> sources;
    Scope* parent = nullptr;
    const std::vector<ItemInfo>* items = nullptr; // earlier select-list items, for aliases
    size_t itemLimit = 0;
    bool aliasesByName = false; // ORDER BY: refer to an alias by its name
};

// Result of one SELECT core. The Scope is owned through unique_ptr, so its address stays stable
// when the CoreOut is moved into the cores vector. The SQL pieces are kept apart because
// SimpleSelect needs them separately.
struct CoreOut
{
    QString sql;
    std::vector<ItemInfo> items;
    QList<ColInfo> columns; // output columns, stars expanded (empty names when unknown)
    bool columnsKnown = true;
    std::unique_ptr<Scope> scope;
    bool simpleCandidate = false;
    QString fromSql;
    QString whereSql;
    QString selectListSql;
    bool hasAggregate = false;
};

// A whole query: its SQL and the first core's output columns. simple is set only for a top-level
// single-table select.
struct QueryOut
{
    QString sql;
    QList<ColInfo> columns;
    bool columnsKnown = true;
    std::optional<SimpleSelect> simple;
};

// Writes a SQL string literal by doubling each single quote, e.g. it's becomes 'it''s'.
QString quoteText(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Emits SQLite SQL for one parsed statement. Use one instance per statement, because m_params
// accumulates every parameter name met and run copies the whole list out at the end.
class Emitter
{
public:
    explicit Emitter(const SchemaProvider& schema) : m_schema(schema) {}

    // Dispatches on statement kind. A SELECT also gets one result hint per output column, but only
    // when every column is known; after an unknown star expansion the hints could not line up with
    // the result. DDL other than CREATE INDEX and DROP INDEX produces no SQL here and returns only
    // the table and column lists.
    TranslatedStatement run(const Statement& st)
    {
        TranslatedStatement out;
        out.kind = st.kind;
        switch (st.kind) {
        case StatementKind::Select: {
            QueryOut q = query(*st.query, nullptr, true);
            out.sql = q.sql;
            out.simple = q.simple;
            if (q.columnsKnown)
                for (const ColInfo& c : q.columns)
                    out.resultHints << hintOf(c.kind);
            break;
        }
        case StatementKind::Insert:
            out.sql = insert(st);
            out.table = m_schema.tableName(st.table);
            break;
        case StatementKind::Update:
            out.sql = update(st);
            out.table = m_schema.tableName(st.table);
            break;
        case StatementKind::Delete:
            out.sql = remove(st);
            out.table = m_schema.tableName(st.table);
            break;
        case StatementKind::CreateTable:
        case StatementKind::AlterAdd:
        case StatementKind::AlterColumn:
        case StatementKind::AlterDrop:
        case StatementKind::DropTable:
            // CREATE TABLE keeps the name as written, since the table is new; the others take the
            // schema's spelling of an existing table.
            out.table = st.kind == StatementKind::CreateTable ? st.table : m_schema.tableName(st.table);
            out.columns = st.columns;
            out.dropColumns = st.dropColumns;
            break;
        case StatementKind::CreateIndex: {
            out.table = m_schema.tableName(st.table);
            QStringList cols;
            for (const QString& c : st.indexColumns) {
                // An index column arrives with " DESC" appended; its five characters are cut off
                // so only the name is quoted, e.g. "Price DESC" becomes the quoted Price followed
                // by DESC.
                if (c.endsWith(QLatin1String(" DESC")))
                    cols << identifier(c.left(c.size() - 5)) + QStringLiteral(" DESC");
                else
                    cols << identifier(c);
            }
            out.sql =
                QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(st.uniqueIndex ? QStringLiteral("UNIQUE ") : QString(), identifier(st.indexName),
                         identifier(st.table), cols.join(QStringLiteral(", ")));
            break;
        }
        case StatementKind::DropIndex:
            // DROP INDEX keeps the table name as written, and its SQL names only the index.
            out.table = st.table;
            out.sql = QStringLiteral("DROP INDEX %1").arg(identifier(st.indexName));
            break;
        }
        // Each parameter named anywhere in the statement appears once, in order of first use.
        out.parameters = m_params;
        return out;
    }

private:
    const SchemaProvider& m_schema;
    QStringList m_params;
    // Current nesting of query and expr calls, checked against kMaxNesting by Deeper.
    int m_depth = 0;

    // The parser already bounds the nesting; this keeps the emitter's own
    // recursion bounded whatever tree it is given.
    struct Deeper
    {
        // Restores the count before calling tooDeep, so the depth stays balanced if tooDeep leaves
        // by an exception; a constructor that does not finish never runs its destructor.
        explicit Deeper(Emitter& e, int pos) : m_e(e)
        {
            if (++m_e.m_depth > kMaxNesting) {
                --m_e.m_depth;
                tooDeep(pos);
            }
        }
        ~Deeper() { --m_e.m_depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
        Emitter& m_e;
    };

    // ---- sources ---------------------------------------------------------

    Source tableSource(const QString& name, const QString& alias)
    {
        // A table the schema does not know becomes an unknown source with no columns, and emission
        // goes on. Stored text columns are marked ptbr, so comparisons against them get no
        // explicit COLLATE PTBR.
        Source s;
        s.table = m_schema.tableName(name);
        s.alias = alias;
        auto cols = m_schema.columns(name);
        if (!cols) {
            s.known = false;
            return s;
        }
        for (const ColumnDef& c : *cols) {
            ColInfo ci;
            ci.name = c.name;
            ci.kind = kindOf(c.type);
            ci.ptbr = ci.kind == Kind::Text;
            ci.baseColumn = c.name;
            s.columns << ci;
        }
        return s;
    }

    // One link of a flattened join chain; the first item keeps join Cross and no ON.
    struct FromItem
    {
        const TableRef* ref = nullptr;
        JoinType join = JoinType::Cross; // how it joins the items before it
        const Expr* on = nullptr;
        bool first = false;
    };

    // Joins nested on the left, as Access writes them, become one chain.
    void flatten(const TableRef& ref, std::vector<FromItem>& out, bool& swapped)
    {
        // Recurses down the left side only, so ((A JOIN B) JOIN C) yields [A, B, C], each later
        // item keeping its own join type and ON. A join nested on the right is rejected. A RIGHT
        // JOIN is rewritten as the LEFT JOIN in the comment below, and swapped tells starSql to
        // restore the written column order.
        if (ref.kind != TableRef::Join) {
            FromItem item;
            item.ref = &ref;
            out.push_back(item);
            return;
        }
        flatten(*ref.left, out, swapped);
        if (ref.right->kind == TableRef::Join)
            throw DatabaseError(
                QStringLiteral("Junção entre parênteses à direita de outra junção não é aceita (posição %1).")
                    .arg(ref.right->pos));
        FromItem item;
        item.ref = ref.right.get();
        item.join = ref.joinType;
        item.on = ref.on.get();
        if (ref.joinType == JoinType::Right) {
            // out holds exactly one item only when this RIGHT JOIN is the first join of the chain;
            // after A JOIN B, turning it around would need every earlier item moved, so it is
            // refused.
            if (out.size() != 1)
                throw DatabaseError(
                    QStringLiteral(
                        "RIGHT JOIN só é aceito entre duas tabelas; reescreva como LEFT JOIN (posição %1).")
                        .arg(ref.pos));
            // A RIGHT JOIN B ON c  ==  B LEFT JOIN A ON c
            FromItem leftItem = out.front();
            out.clear();
            FromItem b = item;
            b.join = JoinType::Cross;
            b.on = nullptr;
            out.push_back(b);
            leftItem.join = JoinType::Left;
            leftItem.on = ref.on.get();
            out.push_back(leftItem);
            swapped = true;
            return;
        }
        out.push_back(item);
    }

    Source sourceFor(const TableRef& ref, QString& sql)
    {
        // A derived table is translated as its own query with no parent, so it cannot see the
        // outer query's names. Its columns lose ptbr and baseColumn because its output is no
        // longer a stored column with a known collation.
        if (ref.kind == TableRef::Derived) {
            QueryOut q = query(*ref.query, nullptr, false);
            Source s;
            s.derived = true;
            s.alias = ref.alias;
            s.known = q.columnsKnown;
            for (ColInfo c : q.columns) {
                c.ptbr = false;
                c.baseColumn.clear();
                s.columns << c;
            }
            sql = QLatin1Char('(') + q.sql + QLatin1Char(')');
            if (!ref.alias.isEmpty()) sql += QStringLiteral(" AS ") + identifier(ref.alias);
            return s;
        }
        Source s = tableSource(ref.name, ref.alias);
        sql = identifier(ref.name);
        if (!ref.alias.isEmpty()) sql += QStringLiteral(" AS ") + identifier(ref.alias);
        return s;
    }

    // ---- queries ---------------------------------------------------------

    QueryOut query(const Query& q, Scope* parent, bool topLevel)
    {
        // Emits each core and joins them with UNION or UNION ALL. In a compound, a core's TOP is
        // wrapped in a subselect with its own LIMIT, because a trailing LIMIT would apply to the
        // whole union; a single core's TOP becomes the final LIMIT after ORDER BY. Position 0 is
        // passed because a query has no source position of its own.
        Deeper deeper(*this, 0);
        QueryOut out;
        std::vector<CoreOut> cores;
        const bool compound = q.cores.size() > 1;
        for (size_t i = 0; i < q.cores.size(); ++i)
            cores.push_back(core(q.cores[i], parent, compound));
        QString sql;
        for (size_t i = 0; i < cores.size(); ++i) {
            if (i > 0) sql += q.unionAll[i - 1] ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
            QString part = cores[i].sql;
            if (compound && q.cores[i].top)
                part = QStringLiteral("SELECT * FROM (%1 LIMIT %2)").arg(part).arg(*q.cores[i].top);
            sql += part;
        }
        QStringList orderTerms;
        QList<OrderTerm> simpleOrder;
        for (const OrderItem& item : q.orderBy) {
            Typed t;
            // For a single core, ORDER BY is resolved in that core's scope with every item visible
            // and aliases printed by name, so ORDER BY Total emits the alias instead of repeating
            // its expression. items is reset here because core pointed it at the CoreOut before
            // that object was moved into cores.
            if (compound)
                t = compoundOrderTerm(*item.expr, cores.front());
            else {
                Scope& scope = *cores.front().scope;
                scope.items = &cores.front().items;
                scope.itemLimit = cores.front().items.size();
                scope.aliasesByName = true;
                t = expr(*item.expr, scope);
                scope.aliasesByName = false;
            }
            QString term = t.sql;
            // Text that does not already compare under PTBR gets it explicitly, so expressions and
            // derived columns sort like stored text.
            if (t.kind == Kind::Text && !t.ptbr) term += QStringLiteral(" COLLATE PTBR");
            OrderTerm ot;
            ot.sql = term;
            // A sourceIndex of 0 means a stored column of this core's first source. Aliases,
            // expressions and outer columns leave the column name empty.
            ot.column = t.sourceIndex == 0 ? t.baseColumn : QString();
            ot.descending = item.descending;
            simpleOrder << ot;
            orderTerms << (item.descending ? term + QStringLiteral(" DESC") : term);
        }
        if (!orderTerms.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orderTerms.join(QStringLiteral(", "));
        if (!compound && q.cores.front().top) sql += QStringLiteral(" LIMIT %1").arg(*q.cores.front().top);
        out.sql = sql;
        out.columns = cores.front().columns;
        out.columnsKnown = cores.front().columnsKnown;
        // A SimpleSelect is produced only for a top-level, non-compound query over a single known
        // table, with no DISTINCT, GROUP BY, HAVING or aggregate. It carries the FROM, WHERE,
        // select list, order and limit as separate pieces.
        if (topLevel && !compound && cores.front().simpleCandidate && !cores.front().hasAggregate) {
            SimpleSelect s;
            const Source& src = cores.front().scope->sources.front();
            s.table = src.table;
            s.alias = src.alias;
            s.columnsSql = cores.front().selectListSql;
            s.whereSql = cores.front().whereSql;
            s.fromSql = cores.front().fromSql;
            s.orderBy = simpleOrder;
            s.limit = q.cores.front().top;
            out.simple = s;
        }
        return out;
    }

    Typed compoundOrderTerm(const Expr& e, CoreOut& first)
    {
        // In a compound, an ORDER BY name matching an output column of the first core is written
        // as that bare name; any other term is resolved in the first core's scope.
        if (e.kind == ExprKind::Column) {
            for (const ColInfo& c : first.columns) {
                if (c.name.compare(e.text, Qt::CaseInsensitive) == 0) {
                    Typed t;
                    t.sql = identifier(e.text);
                    t.kind = c.kind;
                    t.ptbr = false; // the compound's own column: its collation is not certain
                    return t;
                }
            }
        }
        Scope& scope = *first.scope;
        return expr(e, scope);
    }

    CoreOut core(const SelectCore& c, Scope* parent, bool compound)
    {
        // Builds one SELECT core in a fresh Scope linked to parent, in the order FROM, select
        // list, WHERE, GROUP BY, HAVING. By the time WHERE and what follows are emitted, itemLimit
        // covers the whole list, so they can use any select-list alias, which is expanded inline
        // as its expression in parentheses.
        CoreOut out;
        out.scope = std::make_unique<Scope>();
        Scope& scope = *out.scope;
        scope.parent = parent;

        // FROM: sources first, so that ON conditions and the select list see them all
        QStringList fromParts;
        bool swapped = false;
        std::vector<std::vector<FromItem>> chains;
        for (const auto& ref : c.from) {
            std::vector<FromItem> chain;
            flatten(*ref, chain, swapped);
            chains.push_back(std::move(chain));
        }
        std::vector<QString> itemSql;
        for (auto& chain : chains)
            for (FromItem& item : chain) {
                QString sql;
                scope.sources.push_back(sourceFor(*item.ref, sql));
                itemSql.push_back(sql);
            }
        // k walks itemSql across all chains, which works because itemSql was filled in the same
        // chain-then-item order. Separate chains are later joined by commas.
        size_t k = 0;
        for (auto& chain : chains) {
            QString part;
            for (size_t i = 0; i < chain.size(); ++i, ++k) {
                const FromItem& item = chain[i];
                if (i == 0)
                    part = itemSql[k];
                else {
                    // Every join type other than Left, inner and cross alike, is written as plain
                    // JOIN.
                    part += item.join == JoinType::Left ? QStringLiteral(" LEFT JOIN ")
                                                        : QStringLiteral(" JOIN ");
                    part += itemSql[k];
                    if (item.on) part += QStringLiteral(" ON ") + condition(*item.on, scope);
                }
            }
            fromParts << part;
        }
        out.fromSql = fromParts.join(QStringLiteral(", "));

        // select list, each item seeing the aliases before it
        QStringList itemTexts;
        scope.items = &out.items;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const SelectItem& item = c.items[i];
            // itemLimit = i exposes only items 0 to i-1. For SELECT a * 2 AS x, x + 1, the second
            // item reads x as the first item's SQL in parentheses, giving ((a * 2) + 1).
            scope.itemLimit = i;
            if (item.expr->kind == ExprKind::Star) {
                itemTexts << starSql(*item.expr, scope, swapped, out);
                // A star still takes a slot in items, with no alias, so item indexes keep matching
                // the list.
                out.items.push_back(ItemInfo{});
                continue;
            }
            Typed t = expr(*item.expr, scope);
            out.hasAggregate = out.hasAggregate || t.aggregate;
            QString text = t.sql;
            if (!item.alias.isEmpty()) text += QStringLiteral(" AS ") + identifier(item.alias);
            itemTexts << text;
            ColInfo col;
            // The output column is named by its alias, else by the column name as written, else by
            // the emitted SQL text.
            col.name = !item.alias.isEmpty()                 ? item.alias
                       : item.expr->kind == ExprKind::Column ? item.expr->text
                                                             : t.sql;
            col.kind = t.kind;
            col.ptbr = t.ptbr;
            col.baseColumn = t.baseColumn;
            out.columns << col;
            out.items.push_back(ItemInfo{item.alias, t});
        }
        // From here on every alias in the list is visible to WHERE, GROUP BY and HAVING.
        scope.itemLimit = c.items.size();
        out.selectListSql = itemTexts.join(QStringLiteral(", "));

        QString sql = QStringLiteral("SELECT ");
        if (c.distinct) sql += QStringLiteral("DISTINCT ");
        sql += out.selectListSql;
        if (!out.fromSql.isEmpty()) sql += QStringLiteral(" FROM ") + out.fromSql;
        if (c.where) {
            out.whereSql = condition(*c.where, scope);
            sql += QStringLiteral(" WHERE ") + out.whereSql;
        }
        if (!c.groupBy.empty()) {
            QStringList g;
            for (const auto& e : c.groupBy)
                g << expr(*e, scope).sql;
            sql += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
        if (c.having) sql += QStringLiteral(" HAVING ") + condition(*c.having, scope);
        out.sql = sql;
        // Compound cores never qualify, nor do cores with a join, a derived table or an unknown
        // table.
        out.simpleCandidate = !compound && chains.size() == 1 && chains.front().size() == 1 &&
                              chains.front().front().ref->kind == TableRef::Table &&
                              scope.sources.front().known && !c.distinct && c.groupBy.empty() && !c.having;
        return out;
    }

    QString starSql(const Expr& e, Scope& scope, bool swapped, CoreOut& out)
    {
        // Expands a star into the output columns. An unqualified star lists every source; if a
        // RIGHT JOIN rewrite swapped the first two, it emits each source's .* in written order
        // instead of a bare *, so the result columns follow the Access text. A qualified star
        // takes the first source whose alias or name matches.
        auto addColumns = [&](const Source& s) {
            if (!s.known) out.columnsKnown = false;
            for (const ColInfo& c : s.columns)
                out.columns << c;
        };
        if (e.qualifier.isEmpty()) {
            // after a RIGHT JOIN was turned around, list the tables in their written order
            QStringList parts;
            std::vector<const Source*> order;
            for (const Source& s : scope.sources)
                order.push_back(&s);
            if (swapped && order.size() >= 2) std::swap(order[0], order[1]);
            for (const Source* s : order) {
                addColumns(*s);
                parts << (s->alias.isEmpty() ? identifier(s->table) : identifier(s->alias)) +
                             QStringLiteral(".*");
            }
            return swapped ? parts.join(QStringLiteral(", ")) : QStringLiteral("*");
        }
        for (const Source& s : scope.sources) {
            if (s.matches(e.qualifier)) {
                addColumns(s);
                return identifier(e.qualifier) + QStringLiteral(".*");
            }
        }
        // No source matched the qualifier: the text goes out as written and the output columns are
        // marked unknown.
        out.columnsKnown = false;
        return identifier(e.qualifier) + QStringLiteral(".*");
    }

    // ---- expressions -----------------------------------------------------

    QString condition(const Expr& e, Scope& scope) { return expr(e, scope).sql; }

    Typed column(const Expr& e, Scope& scope)
    {
        // Resolves a name from the innermost scope outward. For each scope it tries that scope's
        // sources in order, then, for an unqualified name, the visible select-list aliases. An
        // unqualified name found in two sources takes the earlier source's kind and is still
        // emitted unqualified.
        for (Scope* s = &scope; s; s = s->parent) {
            for (size_t i = 0; i < s->sources.size(); ++i) {
                const Source& src = s->sources[i];
                if (!e.qualifier.isEmpty() && !src.matches(e.qualifier)) continue;
                const ColInfo* c = src.column(e.text);
                if (!c) {
                    if (!e.qualifier.isEmpty() && !src.known) return unresolved(e);
                    continue;
                }
                Typed t;
                // A qualified reference prints the source's emitQualifier when one is set,
                // otherwise the qualifier as written.
                QString q = e.qualifier.isEmpty()          ? QString()
                            : !src.emitQualifier.isEmpty() ? src.emitQualifier
                                                           : identifier(e.qualifier);
                t.sql = q.isEmpty() ? identifier(e.text) : q + QLatin1Char('.') + identifier(e.text);
                t.kind = c->kind;
                t.ptbr = c->ptbr;
                // Base column and source index are kept only for stored columns of this very
                // scope; outer references from a subquery and derived columns leave them unset.
                if (s == &scope && !src.derived) {
                    t.baseColumn = c->baseColumn;
                    t.sourceIndex = int(i);
                }
                return t;
            }
            if (e.qualifier.isEmpty() && s->items) {
                // an alias of an earlier item of the select list
                for (size_t i = 0; i < s->itemLimit && i < s->items->size(); ++i) {
                    const ItemInfo& item = (*s->items)[i];
                    if (!item.alias.isEmpty() && item.alias.compare(e.text, Qt::CaseInsensitive) == 0) {
                        Typed t = item.value;
                        // In ORDER BY the alias is printed by name. Elsewhere the item's own SQL
                        // is inlined in parentheses, and the result no longer counts as a base
                        // column.
                        t.sql = s->aliasesByName ? identifier(item.alias)
                                                 : QLatin1Char('(') + t.sql + QLatin1Char(')');
                        t.baseColumn.clear();
                        t.sourceIndex = -1;
                        return t;
                    }
                }
            }
        }
        return unresolved(e);
    }

    // A name no source declares: the engine reports it, unless it must be
    // quoted, which SQLite would silently read as a text literal.
    Typed unresolved(const Expr& e)
    {
        // The result has Unknown kind, so it neither forces nor blocks collation in a comparison.
        // Only the qualifier is quoted; the name goes out as typed.
        Typed t;
        if (needsQuoting(e.text))
            throw engineError(
                SQLITE_ERROR,
                QStringLiteral("no such column: %1")
                    .arg(e.qualifier.isEmpty() ? e.text : e.qualifier + QLatin1Char('.') + e.text));
        t.sql = e.qualifier.isEmpty() ? e.text : identifier(e.qualifier) + QLatin1Char('.') + e.text;
        return t;
    }

    // A number, date or boolean operand makes the comparison non-textual, so no collation is
    // added.
    static bool blocksCollation(Kind k) { return k == Kind::Number || k == Kind::Date || k == Kind::Boolean; }

    // Text compared where no operand is a text column takes PTBR explicitly.
    static bool needsCollate(const std::vector<const Typed*>& operands)
    {
        // Worked cases: Name = 'x' with Name a stored text column returns false because Name
        // already collates. A derived text column compared with 'x' returns true. 'x' = 1 returns
        // false because the number blocks it. NULL and parameters have Unknown kind and change
        // nothing.
        bool text = false;
        for (const Typed* t : operands) {
            if (t->ptbr || blocksCollation(t->kind)) return false;
            text = text || t->kind == Kind::Text;
        }
        return text;
    }

    // Only the left operand gets COLLATE; an explicit collation on either operand governs the
    // whole comparison in SQLite.
    static QString collated(const Typed& t) { return t.sql + QStringLiteral(" COLLATE PTBR"); }

    QString param(const QString& name)
    {
        // Registers each parameter name once, case-insensitively, keeping the first spelling: Data
        // and DATA both emit :Data if Data was met first.
        for (const QString& p : m_params)
            if (p.compare(name, Qt::CaseInsensitive) == 0) return QLatin1Char(':') + p;
        m_params << name;
        return QLatin1Char(':') + name;
    }

    Typed expr(const Expr& e, Scope& scope)
    {
        // Literals pass through. Numbers and booleans are written as given, and strings and dates
        // are quoted; a date literal keeps kind Date so arithmetic and comparisons treat it as a
        // date. NULL and parameters stay Unknown.
        Deeper deeper(*this, e.pos);
        Typed t;
        switch (e.kind) {
        case ExprKind::Number:
            t.sql = e.text;
            t.kind = Kind::Number;
            return t;
        case ExprKind::String:
            t.sql = quoteText(e.text);
            t.kind = Kind::Text;
            return t;
        case ExprKind::Date:
            t.sql = quoteText(e.text);
            t.kind = Kind::Date;
            return t;
        case ExprKind::Null:
            t.sql = QStringLiteral("NULL");
            return t;
        case ExprKind::Bool:
            t.sql = e.text;
            t.kind = Kind::Boolean;
            return t;
        case ExprKind::Param:
            t.sql = param(e.text);
            return t;
        case ExprKind::Column:
            return column(e, scope);
        // A star inside an expression, as in Count(*), is written as it stands.
        case ExprKind::Star:
            t.sql =
                e.qualifier.isEmpty() ? QStringLiteral("*") : identifier(e.qualifier) + QStringLiteral(".*");
            return t;
        case ExprKind::Unary: {
            Typed a = expr(*e.args[0], scope);
            t.aggregate = a.aggregate;
            if (e.op == Op::Not) {
                t.sql = QStringLiteral("(NOT %1)").arg(a.sql);
                t.kind = Kind::Boolean;
            } else if (e.op == Op::Neg) {
                t.sql = QStringLiteral("(-%1)").arg(a.sql);
                t.kind = Kind::Number;
            } else {
                // Any other unary operator returns the operand's SQL unchanged, but no longer as a
                // stored column: ptbr and baseColumn are dropped, so a text column passed through
                // it is compared with explicit PTBR.
                t = a;
                t.ptbr = false;
                t.baseColumn.clear();
            }
            return t;
        }
        case ExprKind::Binary:
            return binary(e, scope);
        case ExprKind::Between: {
            Typed v = expr(*e.args[0], scope), lo = expr(*e.args[1], scope), hi = expr(*e.args[2], scope);
            QString left = needsCollate({&v, &lo, &hi}) ? collated(v) : v.sql;
            t.sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                        .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), lo.sql, hi.sql);
            t.kind = Kind::Boolean;
            t.aggregate = v.aggregate || lo.aggregate || hi.aggregate;
            return t;
        }
        case ExprKind::InList: {
            Typed v = expr(*e.args[0], scope);
            std::vector<Typed> items;
            std::vector<const Typed*> all{&v};
            QStringList texts;
            for (size_t i = 1; i < e.args.size(); ++i)
                items.push_back(expr(*e.args[i], scope));
            for (const Typed& it : items) {
                all.push_back(&it);
                texts << it.sql;
            }
            // Collation is decided over the value and every list item together; a single number in
            // the list prevents COLLATE.
            QString left = needsCollate(all) ? collated(v) : v.sql;
            t.sql = QStringLiteral("(%1 %2IN (%3))")
                        .arg(left, e.negated ? QStringLiteral("NOT ") : QString(),
                             texts.join(QStringLiteral(", ")));
            t.kind = Kind::Boolean;
            return t;
        }
        case ExprKind::InSelect: {
            Typed v = expr(*e.args[0], scope);
            // The subquery gets this scope as parent so it can name the outer query's columns. Its
            // first output column stands in as the right operand for the collation decision.
            QueryOut q = query(*e.query, &scope, false);
            Typed sub;
            if (!q.columns.isEmpty()) {
                sub.kind = q.columns.front().kind;
                sub.ptbr = q.columns.front().ptbr;
            }
            QString left = needsCollate({&v, &sub}) ? collated(v) : v.sql;
            t.sql = QStringLiteral("(%1 %2IN (%3))")
                        .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), q.sql);
            t.kind = Kind::Boolean;
            return t;
        }
        case ExprKind::Exists: {
            QueryOut q = query(*e.query, &scope, false);
            t.sql = QStringLiteral("EXISTS (%1)").arg(q.sql);
            t.kind = Kind::Boolean;
            return t;
        }
        case ExprKind::IsNull: {
            Typed v = expr(*e.args[0], scope);
            t.sql =
                QStringLiteral("(%1 IS %2NULL)").arg(v.sql, e.negated ? QStringLiteral("NOT ") : QString());
            t.kind = Kind::Boolean;
            t.aggregate = v.aggregate;
            return t;
        }
        case ExprKind::Call:
            return call(e, scope);
        case ExprKind::Subquery: {
            // A scalar subquery takes the kind of its first output column.
            QueryOut q = query(*e.query, &scope, false);
            t.sql = QLatin1Char('(') + q.sql + QLatin1Char(')');
            if (!q.columns.isEmpty()) t.kind = q.columns.front().kind;
            return t;
        }
        }
        return t;
    }

    Typed binary(const Expr& e, Scope& scope)
    {
        // Both operands are emitted first, and the operator then picks its SQL from their kinds.
        Typed a = expr(*e.args[0], scope);
        Typed b = expr(*e.args[1], scope);
        Typed t;
        t.aggregate = a.aggregate || b.aggregate;
        auto op2 = [&](const char* op, Kind kind) {
            t.sql = QStringLiteral("(%1 %2 %3)").arg(a.sql, QLatin1String(op), b.sql);
            t.kind = kind;
            return t;
        };
        switch (e.op) {
        case Op::Add:
            // Access + adds numbers, joins text and shifts dates. A date plus a number, in either
            // order, becomes a date modifier: d + 3 gives date(d, (3) || ' days'). Any other mix
            // of kinds is handed to rzt_add.
            if (translation::numeric(a.kind) && translation::numeric(b.kind)) return op2("+", Kind::Number);
            if (a.kind == Kind::Text || b.kind == Kind::Text) return op2("||", Kind::Text);
            if (a.kind == Kind::Date && translation::numeric(b.kind)) {
                t.sql = QStringLiteral("date(%1, (%2) || ' days')").arg(a.sql, b.sql);
                t.kind = Kind::Date;
                return t;
            }
            if (translation::numeric(a.kind) && b.kind == Kind::Date) {
                t.sql = QStringLiteral("date(%1, (%2) || ' days')").arg(b.sql, a.sql);
                t.kind = Kind::Date;
                return t;
            }
            t.sql = QStringLiteral("rzt_add(%1, %2)").arg(a.sql, b.sql);
            return t;
        case Op::Sub:
            // Two dates subtract to a count of days through julianday. A date minus a number
            // shifts it back by negating the count inside the modifier: d - 2 gives date(d, (-(2))
            // || ' days').
            if (a.kind == Kind::Date && b.kind == Kind::Date) {
                t.sql = QStringLiteral("(julianday(%1) - julianday(%2))").arg(a.sql, b.sql);
                t.kind = Kind::Number;
                return t;
            }
            if (a.kind == Kind::Date && translation::numeric(b.kind)) {
                t.sql = QStringLiteral("date(%1, (-(%2)) || ' days')").arg(a.sql, b.sql);
                t.kind = Kind::Date;
                return t;
            }
            return op2("-", Kind::Number);
        case Op::Mul:
            return op2("*", Kind::Number);
        case Op::Div:
            // Access divides as floating point; SQLite would divide integers as integers
            t.sql = QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(a.sql, b.sql);
            t.kind = Kind::Number;
            return t;
        case Op::IntDiv:
            // Both operands pass through rzt_round and are cast to INTEGER, so SQLite's integer
            // division and remainder apply to whole numbers.
            t.sql = QStringLiteral("(CAST(rzt_round(%1) AS INTEGER) / CAST(rzt_round(%2) AS INTEGER))")
                        .arg(a.sql, b.sql);
            t.kind = Kind::Number;
            return t;
        case Op::Mod:
            t.sql = QStringLiteral("(CAST(rzt_round(%1) AS INTEGER) % CAST(rzt_round(%2) AS INTEGER))")
                        .arg(a.sql, b.sql);
            t.kind = Kind::Number;
            return t;
        case Op::Pow:
            t.sql = QStringLiteral("rzt_pow(%1, %2)").arg(a.sql, b.sql);
            t.kind = Kind::Number;
            return t;
        case Op::Concat:
            // & turns NULL operands into empty text, so 'a' & NULL gives 'a'. Text joined with +
            // uses bare || and yields NULL.
            t.sql = QStringLiteral("(IFNULL(%1, '') || IFNULL(%2, ''))").arg(a.sql, b.sql);
            t.kind = Kind::Text;
            return t;
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Le:
        case Op::Gt:
        case Op::Ge: {
            static const QHash<int, QString> ops = {
                {int(Op::Eq), QStringLiteral("=")}, {int(Op::Ne), QStringLiteral("<>")},
                {int(Op::Lt), QStringLiteral("<")}, {int(Op::Le), QStringLiteral("<=")},
                {int(Op::Gt), QStringLiteral(">")}, {int(Op::Ge), QStringLiteral(">=")},
            };
            // Collation goes on the left operand only when needsCollate finds neither side already
            // collated or non-textual.
            QString left = needsCollate({&a, &b}) ? collated(a) : a.sql;
            t.sql = QStringLiteral("(%1 %2 %3)").arg(left, ops.value(int(e.op)), b.sql);
            t.kind = Kind::Boolean;
            return t;
        }
        case Op::And:
            return op2("AND", Kind::Boolean);
        case Op::Or:
            return op2("OR", Kind::Boolean);
        case Op::Like:
            // LIKE goes through rzt_like, and NOT LIKE wraps the call in NOT.
            t.sql = QStringLiteral("rzt_like(%1, %2)").arg(a.sql, b.sql);
            if (e.negated) t.sql = QStringLiteral("(NOT %1)").arg(t.sql);
            t.kind = Kind::Boolean;
            return t;
        default:
            break;
        }
        return op2("+", Kind::Unknown);
    }

    Typed call(const Expr& e, Scope& scope)
    {
        // Arguments are translated before the function is looked up. A known function is checked
        // against its argument bounds, where a negative maxArgs means no upper limit, and written
        // by its own writer. Its aggregate flag is then combined with its arguments' flags, so an
        // aggregate anywhere inside marks the whole call, which keeps SimpleSelect off such
        // queries.
        std::vector<Typed> args;
        bool aggregate = false;
        for (const auto& arg : e.args) {
            args.push_back(expr(*arg, scope));
            aggregate = aggregate || args.back().aggregate;
        }
        Typed t;
        if (const translation::FunctionInfo* f = translation::findFunction(e.text)) {
            const int n = int(args.size());
            if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs)) translation::wrongArgumentCount(e);
            t = f->write({*f, e, args});
            t.aggregate = f->aggregate;
        } else {
            // not ours: SQLite's own function, written as it stands
            QStringList parts;
            for (const Typed& x : args)
                parts << x.sql;
            t.sql = e.text + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        t.aggregate = t.aggregate || aggregate;
        return t;
    }

    // ---- DML -------------------------------------------------------------

    std::optional<QList<ColumnDef>> targetColumns(const QString& table) { return m_schema.columns(table); }

    static std::optional<ColumnDef> findColumn(const std::optional<QList<ColumnDef>>& cols,
                                               const QString& name)
    {
        if (!cols) return std::nullopt;
        for (const ColumnDef& c : *cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
        return std::nullopt;
    }

    // Money is kept to four decimals, as the currency type holds it.
    static QString stored(const std::optional<ColumnDef>& col, const Typed& v)
    {
        if (col && col->type == AccessType::Currency) return QStringLiteral("rzt_money(%1)").arg(v.sql);
        return v.sql;
    }

    QString insert(const Statement& st)
    {
        // Without a column list, values match the schema's columns by position. A value past the
        // known names, or any value for an unknown table, is written unwrapped. INSERT ... SELECT
        // is emitted with no rzt_money wrapping. Example: INSERT INTO T VALUES (1, 2.5), where T's
        // second column is Currency, gives VALUES (1, rzt_money(2.5)).
        auto cols = targetColumns(st.table);
        QString sql = QStringLiteral("INSERT INTO ") + identifier(st.table);
        QStringList names = st.insertColumns;
        if (!names.isEmpty()) {
            QStringList q;
            for (const QString& c : names)
                q << identifier(c);
            sql += QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else if (cols) {
            for (const ColumnDef& c : *cols)
                names << c.name;
        }
        if (st.query) {
            return sql + QLatin1Char(' ') + query(*st.query, nullptr, false).sql;
        }
        // VALUES are resolved in an empty scope, so any column name in them goes to unresolved.
        Scope scope;
        QStringList values;
        for (size_t i = 0; i < st.insertValues.size(); ++i) {
            Typed v = expr(*st.insertValues[i], scope);
            values << (i < size_t(names.size()) ? stored(findColumn(cols, names[int(i)]), v) : v.sql);
        }
        return sql + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    Scope targetScope(const Statement& st)
    {
        // The single source keeps the statement's alias for matching but prints the table name,
        // because UPDATE and DELETE are emitted without an alias.
        Scope scope;
        Source s = tableSource(st.table, st.alias);
        s.emitQualifier = identifier(st.table);
        scope.sources.push_back(s);
        return scope;
    }

    QString update(const Statement& st)
    {
        // Each assigned value is resolved against the target table, so SET Total = Qty * Price
        // reads the row's own columns; Currency targets are wrapped in rzt_money.
        auto cols = targetColumns(st.table);
        Scope scope = targetScope(st);
        QStringList sets;
        for (const Assignment& a : st.assignments) {
            Typed v = expr(*a.value, scope);
            sets << identifier(a.column) + QStringLiteral(" = ") + stored(findColumn(cols, a.column), v);
        }
        QString sql =
            QStringLiteral("UPDATE %1 SET %2").arg(identifier(st.table), sets.join(QStringLiteral(", ")));
        if (st.where) sql += QStringLiteral(" WHERE ") + condition(*st.where, scope);
        return sql;
    }

    QString remove(const Statement& st)
    {
        // DELETE carries only its WHERE clause, resolved against the target scope like UPDATE's.
        Scope scope = targetScope(st);
        QString sql = QStringLiteral("DELETE FROM ") + identifier(st.table);
        if (st.where) sql += QStringLiteral(" WHERE ") + condition(*st.where, scope);
        return sql;
    }
};

} // namespace

TranslatedStatement translate(const QString& accessSql, const SchemaProvider& schema)
{
    // A fresh Emitter per call means parameters and depth start empty for each statement; any
    // exception from parsing or emitting reaches the caller.
    ast::Statement st = parseStatement(accessSql);
    Emitter emitter(schema);
    return emitter.run(st);
}

} // namespace rzt::sql
