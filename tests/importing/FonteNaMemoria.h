/*
 * Implements importing::FonteAccess over tables held in memory. Tables enter in two ways: tabela
 * parses a comma-separated column list, and de copies the definitions and rows of known tables
 * from an open sql::Database. tabelas reports the stored definitions in insertion order. leLinhas
 * passes each row of a named table to a callback until the callback returns false.
 */
#pragma once

// Access tables written by the tests: each table from a column list in
// Access DDL ("Codigo Counter PRIMARY KEY, Nome VarChar(50), Preco
// Currency"), or taken from a database of ours (the old layouts of the
// upgrade tests), handed to the import as if they came from an Access file.

#include "importing/TabelasAccess.h"
#include "sql/Database.h"
#include "sql/Dataset.h"

#include <QRegularExpression>
#include <stdexcept>

namespace rzt::test {

class FonteNaMemoria : public importing::FonteAccess
{
public:
    struct Tabela
    {
        importing::TabelaAccess def;
        QList<importing::LinhaAccess> linhas;
    };
    // Shared store read by tabelas and leLinhas; tables keep the order they were added in.
    QList<Tabela> tabelasEscritas;

    // Adds a table; `ddl` lists the columns as CREATE TABLE does.
    Tabela& tabela(const QString& nome, const QString& ddl, const QList<importing::LinhaAccess>& linhas = {})
    {
        Tabela t;
        t.def.nome = nome;
        // Splits on every comma, so a type with two numbers, such as "Preco Decimal(10,2)",
        // becomes the parts "Preco Decimal(10" and "2)". Neither matches the pattern, and
        // invalid_argument is thrown.
        for (const QString& parte : ddl.split(QLatin1Char(','))) {
            // The groups are: 1, the name, with optional brackets, so "[Nome do Campo]" keeps its
            // spaces; 2, the type word; 3, an optional width; 4, PRIMARY KEY. For example, "Nome
            // VarChar(50)" gives Nome, VarChar and 50. It is built once and matched without regard
            // to case.
            static const QRegularExpression re(
                QStringLiteral(R"(^\s*\[?([^\]]+?)\]?\s+(\w+)(?:\((\d+)\))?(\s+PRIMARY KEY)?\s*$)"),
                QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(parte);
            if (!m.hasMatch()) throw std::invalid_argument(parte.toStdString());
            importing::ColunaAccess c;
            c.nome = m.captured(1);
            // The column is passed along because a Counter type also marks it as auto-numbered.
            c.tipo = tipo(m.captured(2), c);
            if (c.tipo == importing::TipoAccess::Texto) {
                // Text without a size gets 255, so "Obs Text" is 255 wide. Only the word Char
                // makes a text column fixed-width.
                c.largura = m.captured(3).isEmpty() ? 255 : m.captured(3).toInt();
                c.fixo = m.captured(2).compare(QLatin1String("char"), Qt::CaseInsensitive) == 0;
            }
            // Each column marked PRIMARY KEY is appended in order, so several marks make a
            // composite key.
            if (!m.captured(4).isEmpty()) t.def.chave << c.nome;
            t.def.colunas << c;
        }
        t.linhas = linhas;
        t.def.linhas = linhas.size();
        tabelasEscritas << t;
        // The reference stays valid only until the next table is added, since appending to the
        // QList can move its elements.
        return tabelasEscritas.last();
    }

    // The tables of `db` that the program knows, with their rows, as
    // Access would hold them.
    static FonteNaMemoria de(sql::Database& db)
    {
        FonteNaMemoria f;
        // Only these six names are looked up; a name the database lacks is skipped.
        for (const char* nome : {"RZT", "Dados", "Produtos", "Tipos", "ConfigImp", "Versao"}) {
            const auto colunas = db.schema().columns(QString::fromLatin1(nome));
            if (!colunas) continue;
            Tabela t;
            t.def.nome = QString::fromLatin1(nome);
            for (const sql::ColumnDef& c : *colunas) {
                importing::ColunaAccess a;
                a.nome = c.name;
                a.tipo = deTipo(c.type);
                // Width is kept only for text. Fixed-width and auto-number flags come from the
                // stored type.
                a.largura = a.tipo == importing::TipoAccess::Texto ? c.width : 0;
                a.fixo = c.type == sql::AccessType::FixedText;
                a.numeracaoAutomatica = c.type == sql::AccessType::AutoNumber;
                if (c.primaryKey) t.def.chave << c.name;
                t.def.colunas << a;
            }
            sql::Dataset q(db);
            q.setSql(QStringLiteral("SELECT * FROM %1").arg(t.def.nome));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                importing::LinhaAccess linha;
                for (int i = 0; i < q.fieldCount(); ++i)
                    linha << q.field(i).value();
                t.linhas << linha;
            }
            t.def.linhas = t.linhas.size();
            f.tabelasEscritas << t;
        }
        return f;
    }

    QList<importing::TabelaAccess> tabelas() override
    {
        QList<importing::TabelaAccess> out;
        for (const Tabela& t : tabelasEscritas)
            out << t.def;
        return out;
    }

    void leLinhas(const importing::TabelaAccess& tabela,
                  const std::function<bool(const importing::LinhaAccess&)>& linha) override
    {
        // Tables are matched by name, so two tables with the same name are read one after the
        // other. A false from the callback stops the whole read, and an unknown name reads
        // nothing.
        for (const Tabela& t : tabelasEscritas)
            if (t.def.nome == tabela.nome)
                for (const importing::LinhaAccess& l : t.linhas)
                    if (!linha(l)) return;
    }

private:
    // Maps an Access DDL type word, ignoring case. Counter becomes Longo and also marks the column
    // auto-numbered; an unknown word throws invalid_argument carrying that word.
    static importing::TipoAccess tipo(const QString& palavra, importing::ColunaAccess& c)
    {
        using T = importing::TipoAccess;
        const QString p = palavra.toLower();
        if (p == QLatin1String("counter")) {
            c.numeracaoAutomatica = true;
            return T::Longo;
        }
        if (p == QLatin1String("long") || p == QLatin1String("integer")) return T::Longo;
        if (p == QLatin1String("short")) return T::Inteiro;
        if (p == QLatin1String("byte")) return T::Byte;
        if (p == QLatin1String("currency")) return T::Moeda;
        if (p == QLatin1String("single")) return T::Simples;
        if (p == QLatin1String("double")) return T::Duplo;
        if (p == QLatin1String("decimal")) return T::Decimal;
        if (p == QLatin1String("date") || p == QLatin1String("datetime")) return T::DataHora;
        if (p == QLatin1String("logical") || p == QLatin1String("yesno")) return T::SimNao;
        if (p == QLatin1String("varchar") || p == QLatin1String("text") || p == QLatin1String("char"))
            return T::Texto;
        if (p == QLatin1String("memo")) return T::Memorando;
        if (p == QLatin1String("guid")) return T::Replicacao;
        if (p == QLatin1String("oleobject")) return T::Ole;
        if (p == QLatin1String("binary")) return T::Binario;
        throw std::invalid_argument(palavra.toStdString());
    }

    // Integer and AutoNumber both map to Longo. A value outside the listed enumerators falls
    // through to Texto.
    static importing::TipoAccess deTipo(sql::AccessType t)
    {
        using T = importing::TipoAccess;
        switch (t) {
        case sql::AccessType::Text:
        case sql::AccessType::FixedText:
            return T::Texto;
        case sql::AccessType::Double:
            return T::Duplo;
        case sql::AccessType::Currency:
            return T::Moeda;
        case sql::AccessType::DateTime:
            return T::DataHora;
        case sql::AccessType::Boolean:
            return T::SimNao;
        case sql::AccessType::Byte:
            return T::Byte;
        case sql::AccessType::Integer:
        case sql::AccessType::AutoNumber:
            return T::Longo;
        }
        return T::Texto;
    }
};

} // namespace rzt::test
