/*
 * Runs one reprocessing of stored movement rows in slices: Impl checks the selection, counts the
 * rows with the full statement, then reads them through Percurso and hands each row to the type's
 * step (ReprocessoSaldos, ReprocessoVendas or ReprocessoAcumulado). Gravador writes a row back
 * with one UPDATE by Codigo only when the step changed the columns the run rewrites. The calls go
 * inicia, then continua until it returns false, then conclui; all writes share one transaction,
 * begun by inicia once rows exist and committed by confirma from conclui, from a failing continua
 * or from the destructor. Executa drives that order with a progress callback that can stop the run
 * early.
 */
#include "reprocess/Reprocessamento.h"

#include "core/Messages.h"
#include "reprocess/Algoritmos.h"
#include "sql/Database.h"
#include "sql/Dataset.h"

#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace rzt {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kReprocessa = QStringLiteral("Reprocessa");

QString coluna(const QString& prefixo, int i)
{
    // Names are one-based while slots are zero-based: coluna("TQ", 0) gives TQ1.
    return prefixo + QString::number(i + 1);
}

// A group of numeric columns (TQ1..TQ6, ...) and where a row keeps them.
struct Grupo
{
    QString prefixo; // empty: the single column `nome`
    int quantos;
    // Gives the start of the row array that holds the group; a column's slot is an offset from it.
    Nulavel* (*destino)(LinhaReprocesso&);
    QString nome = {};
};

struct Grupos
{
    Grupo tq, tanqueA, tanqueF, tanqueP, volRec, tanqRec, vendasTQ, vendasBQ, vendasPr, abertura, fechamento,
        afericoes, estoqueFech, valorAcumulado;
};

const Grupos& grupos()
{
    using L = LinhaReprocesso;
    // Built once on first use; the prefixes and counts fix the column names the statements read
    // and write.
    static const Grupos g{
        {QStringLiteral("TQ"), kTanques, [](L& r) { return r.movimento.tq.data(); }},
        {QStringLiteral("Tanque_A"), kTanques, [](L& r) { return r.movimento.tanqueA.data(); }},
        {QStringLiteral("Tanque_F"), kTanques, [](L& r) { return r.movimento.tanqueF.data(); }},
        {QStringLiteral("Tanque_P"), kTanques, [](L& r) { return r.movimento.tanqueP.data(); }},
        {QStringLiteral("Vol_Rec"), kNotas, [](L& r) { return r.movimento.volRec.data(); }},
        {QStringLiteral("Tanq_Rec"), kNotas, [](L& r) { return r.movimento.tanqRec.data(); }},
        {QStringLiteral("Vendas_TQ"), kBicos, [](L& r) { return r.movimento.vendasTQ.data(); }},
        {QStringLiteral("Vendas_BQ"), kBicos, [](L& r) { return r.vendasBQ.data(); }},
        {QStringLiteral("Vendas_Pr"), kBicos, [](L& r) { return r.movimento.vendasPr.data(); }},
        {QStringLiteral("Abertura"), kBicos, [](L& r) { return r.movimento.abertura.data(); }},
        {QStringLiteral("Fechamento"), kBicos, [](L& r) { return r.movimento.fechamento.data(); }},
        {QStringLiteral("Afericoes"), kBicos, [](L& r) { return r.movimento.afericoes.data(); }},
        {QString(), 1, [](L& r) { return &r.movimento.estoqueFech; }, QStringLiteral("Estoque_Fech")},
        {QString(), 1, [](L& r) { return &r.movimento.valorAcumulado; }, QStringLiteral("Valor_Acumulado")},
    };
    return g;
}

// What a run rewrites.
std::vector<Grupo> gruposGravados(TipoReprocesso tipo)
{
    const Grupos& g = grupos();
    switch (tipo) {
    case TipoReprocesso::Saldos:
        return {g.tanqueA, g.tanqueF, g.tanqueP, g.estoqueFech};
    case TipoReprocesso::Vendas:
        return {g.abertura, g.fechamento};
    case TipoReprocesso::Acumulado:
        return {g.valorAcumulado};
    }
    // Reached only for a value outside the enum, and yields no columns.
    return {};
}

// What a run reads: what its steps use and what it rewrites (to leave alone
// a row that already holds its values).
std::vector<Grupo> gruposLidos(TipoReprocesso tipo)
{
    const Grupos& g = grupos();
    switch (tipo) {
    case TipoReprocesso::Saldos:
        // Openings and closings are read back so that a row whose recomputed values match the
        // stored ones is not written.
        return {g.tq,       g.tanqueA,  g.tanqueF,    g.tanqueP,   g.volRec,     g.tanqRec,
                g.vendasTQ, g.abertura, g.fechamento, g.afericoes, g.estoqueFech};
    case TipoReprocesso::Vendas:
        return {g.vendasTQ, g.vendasBQ, g.abertura, g.fechamento};
    case TipoReprocesso::Acumulado:
        return {g.vendasPr, g.abertura, g.fechamento, g.afericoes, g.valorAcumulado};
    }
    return {};
}

// One column of the result and where a row keeps it.
struct Campo
{
    int indice;
    QString nome;
    Nulavel* (*destino)(LinhaReprocesso&);
    int posicao;
};

std::vector<Campo> campos(const std::vector<Grupo>& grupos, const sql::Dataset* ds)
{
    std::vector<Campo> out;
    for (const Grupo& g : grupos)
        for (int i = 0; i < g.quantos; ++i) {
            const QString nome = g.prefixo.isEmpty() ? g.nome : coluna(g.prefixo, i);
            int indice = -1;
            // Without a dataset only the names are wanted and indices stay -1; with one, a missing
            // column stops the run with a DatabaseError.
            if (ds) {
                indice = ds->fieldIndex(nome);
                if (indice < 0)
                    throw sql::DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(nome));
            }
            out.push_back({indice, nome, g.destino, i});
        }
    return out;
}

// The columns a run reads, for the pages of its selection.
QString colunasLidas(TipoReprocesso tipo)
{
    // These five lead the list of columns of a page's SELECT TOP, followed by every column of the
    // type's read groups.
    QStringList nomes{QStringLiteral("Codigo"), QStringLiteral("Combustivel"), QStringLiteral("Data"),
                      QStringLiteral("Preco_A"), QStringLiteral("Preco_B")};
    for (const Campo& c : campos(gruposLidos(tipo), nullptr))
        nomes << c.nome;
    return nomes.join(QStringLiteral(", "));
}

Nulavel numero(const QVariant& v)
{
    // A null column stays null in the row instead of reading as 0.
    return v.isNull() ? Nulavel() : Nulavel(v.toDouble());
}

// The row's columns that the run reads, by their positions in the result,
// found once.
class Leitor
{
public:
    Leitor(sql::Dataset& ds, TipoReprocesso tipo)
        : m_campos(campos(gruposLidos(tipo), &ds)), m_codigo(indice(ds, QStringLiteral("Codigo"))),
          m_combustivel(indice(ds, QStringLiteral("Combustivel"))),
          m_data(indice(ds, QStringLiteral("Data"))), m_precoA(indice(ds, QStringLiteral("Preco_A"))),
          m_precoB(indice(ds, QStringLiteral("Preco_B")))
    {
    }

    qint64 codigo(sql::Dataset& ds) const { return ds.field(m_codigo).asInteger(); }

    // Data as the engine orders it: the stored ISO text.
    QString chaveData(sql::Dataset& ds) const
    {
        const QVariant v = ds.field(m_data).value();
        // Dates and timestamps become ISO text, whose text order is date order, so the keys
        // compare as QString below.
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    }

    LinhaReprocesso le(sql::Dataset& ds) const
    {
        LinhaReprocesso r;
        LinhaMovimento& l = r.movimento;
        l.codigo = ds.field(m_codigo).asInteger();
        const QVariant combustivel = ds.field(m_combustivel).value();
        // A null fuel leaves the row's fuel empty, which the steps then read as fuel 0.
        if (!combustivel.isNull()) l.combustivel = combustivel.toInt();
        l.data = ds.field(m_data).asDate();
        for (auto [indice, preco] : {std::pair{m_precoA, &l.precoA}, std::pair{m_precoB, &l.precoB}}) {
            const QVariant v = ds.field(indice).value();
            if (!v.isNull()) *preco = Currency::fromDouble(v.toDouble());
        }
        // Each read column lands in its group array at its slot, as resolved once in the
        // constructor.
        for (const Campo& c : m_campos)
            c.destino(r)[c.posicao] = numero(ds.field(c.indice).value());
        return r;
    }

private:
    static int indice(const sql::Dataset& ds, const QString& nome)
    {
        const int i = ds.fieldIndex(nome);
        if (i < 0) throw sql::DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(nome));
        return i;
    }

    std::vector<Campo> m_campos;
    int m_codigo, m_combustivel, m_data, m_precoA, m_precoB;
};

// The selected rows in the order of the selection, read fuel by fuel in
// pages of the same statement (with only the columns the run reads), each
// page starting at the date where the previous one stopped. (A dataset over
// the whole selection starts the search of every page at the beginning of
// the selection, which costs the square of the rows on a long history.)
class Percurso
{
public:
    Percurso(sql::Database& db, TipoReprocesso tipo, QStringList linhas, QVariantMap params,
             QList<int> combustiveis, int porPagina)
        : m_db(db), m_tipo(tipo), m_linhas(std::move(linhas)), m_params(std::move(params)),
          m_combustiveis(std::move(combustiveis)), m_colunas(colunasLidas(tipo)), m_porPagina(porPagina),
          m_tamanho(porPagina)
    {
        // Fuels are visited in ascending order without repeats, matching the Combustivel order of
        // the statement.
        std::sort(m_combustiveis.begin(), m_combustiveis.end());
        m_combustiveis.erase(std::unique(m_combustiveis.begin(), m_combustiveis.end()), m_combustiveis.end());
    }

    // Whether a row is left; loads the next pages as needed.
    bool temLinha()
    {
        for (;;) {
            if (m_pagina) {
                // A page opened at the last date read repeats the rows of that date already handed
                // out; those are skipped but still counted as read, so fechaPagina can tell a full
                // page.
                for (; !m_pagina->eof(); m_pagina->next()) {
                    m_chave = m_leitor->chaveData(*m_pagina);
                    if (nova()) return true;
                    ++m_lidasNaPagina;
                }
                fechaPagina();
            }
            // Every fuel has been read to the end.
            if (m_combustivel >= m_combustiveis.size()) return false;
            abrePagina();
        }
    }

    // The next row; only after temLinha gave true.
    LinhaReprocesso proxima()
    {
        LinhaReprocesso r = m_leitor->le(*m_pagina);
        // The row's key and Codigo become the point the next page and nova resume from.
        m_ultimaChave = m_chave;
        m_ultimoCodigo = m_leitor->codigo(*m_pagina);
        ++m_lidasNaPagina;
        ++m_novasNaPagina;
        m_pagina->next();
        return r;
    }

private:
    // After the last row read, in the order of date and Codigo.
    bool nova() const
    {
        // On the first page of a fuel every row is new.
        if (!m_ultimaChave) return true;
        const int c = m_chave.compare(*m_ultimaChave);
        return c > 0 || (c == 0 && m_leitor->codigo(*m_pagina) > m_ultimoCodigo);
    }

    void abrePagina()
    {
        m_pagina = std::make_unique<sql::Dataset>(m_db);
        const QString combustivel = QString::number(m_combustiveis[m_combustivel]);
        // The caller's statement lines are rewritten: SELECT * gets the page size and the read
        // columns, the fuel list becomes this one fuel, and when resuming the date bound goes just
        // before ORDER BY.
        for (QString linha : m_linhas) {
            if (linha.startsWith(QLatin1String("SELECT *")))
                linha.replace(0, 8, QStringLiteral("SELECT TOP %1 %2").arg(m_tamanho).arg(m_colunas));
            else if (linha.startsWith(QLatin1String("AND Combustivel"), Qt::CaseInsensitive))
                linha = QStringLiteral("AND Combustivel = ") + combustivel;
            else if (linha.startsWith(QLatin1String("ORDER BY")) && m_ultimaChave)
                m_pagina->addSql(QStringLiteral("AND Data >= :rzt_ultima"));
            m_pagina->addSql(linha);
        }
        for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
            m_pagina->setParam(it.key(), it.value());
        // The same :Data and :DataFim of the selection stay set, so the resume bound only narrows
        // the window.
        if (m_ultimaChave) m_pagina->setParam(QStringLiteral("rzt_ultima"), *m_ultimaChave);
        m_pagina->open();
        // The reader is built after open, since it resolves column positions in this page's
        // result.
        m_leitor.emplace(*m_pagina, m_tipo);
        m_lidasNaPagina = m_novasNaPagina = 0;
    }

    void fechaPagina()
    {
        // A page shorter than its size held the rest of the fuel, so the next fuel starts from
        // scratch at the normal size.
        const bool cheia = m_lidasNaPagina >= m_tamanho;
        if (!cheia) {
            ++m_combustivel;
            m_ultimaChave.reset();
            m_tamanho = m_porPagina;
        } else if (m_novasNaPagina == 0) {
            // a full page of rows of one date already read: take more at once
            m_tamanho *= 2;
        }
        m_leitor.reset();
        m_pagina.reset();
    }

    sql::Database& m_db;
    TipoReprocesso m_tipo;
    QStringList m_linhas;
    QVariantMap m_params;
    QList<int> m_combustiveis;
    QString m_colunas;
    qsizetype m_combustivel = 0;
    std::unique_ptr<sql::Dataset> m_pagina;
    std::optional<Leitor> m_leitor;
    int m_porPagina;
    int m_tamanho;
    int m_lidasNaPagina = 0;
    int m_novasNaPagina = 0;
    QString m_chave; // of the row under the page's cursor
    std::optional<QString> m_ultimaChave;
    qint64 m_ultimoCodigo = 0;
};

// The one UPDATE of a row: the columns the run rewrites, by Codigo.
class Gravador
{
public:
    explicit Gravador(TipoReprocesso tipo) : m_campos(campos(gruposGravados(tipo), nullptr))
    {
        QStringList sets;
        for (const Campo& c : m_campos)
            sets << QStringLiteral("%1 = :%1").arg(c.nome);
        // For the balances run this gives UPDATE Dados SET Tanque_A1 = :Tanque_A1, ...,
        // Estoque_Fech = :Estoque_Fech WHERE Codigo = :Codigo.
        m_sql = QStringLiteral("UPDATE Dados SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE Codigo = :Codigo");
    }

    // The values the UPDATE would write.
    std::vector<Nulavel> valores(LinhaReprocesso& r) const
    {
        std::vector<Nulavel> out;
        out.reserve(m_campos.size());
        for (const Campo& c : m_campos)
            out.push_back(c.destino(r)[c.posicao]);
        return out;
    }

    void grava(sql::Database& db, LinhaReprocesso& r)
    {
        // the same map for every row: its entries are only given new values
        m_params[QStringLiteral("Codigo")] = *r.movimento.codigo;
        for (const Campo& c : m_campos) {
            const Nulavel v = c.destino(r)[c.posicao];
            m_params[c.nome] = v ? QVariant(*v) : QVariant();
        }
        // The savepoint confines a failing UPDATE to its own effects; rows written before stay in
        // the open transaction and the error goes on to continua.
        db.executeNative(QStringLiteral("SAVEPOINT rzt_linha"));
        try {
            db.execute(m_sql, m_params);
        } catch (...) {
            db.executeNative(QStringLiteral("ROLLBACK TO rzt_linha"));
            db.executeNative(QStringLiteral("RELEASE rzt_linha"));
            throw;
        }
        db.executeNative(QStringLiteral("RELEASE rzt_linha"));
    }

private:
    std::vector<Campo> m_campos;
    QString m_sql;
    QVariantMap m_params;
};

} // namespace

QString JuntaCodigos(const QList<int>& codigos)
{
    QStringList textos;
    for (int c : codigos)
        textos << QString::number(c);
    // The fuel codes {1, 3} become "1, 3", pasted into the IN list; valida refuses an empty
    // selection before this is used.
    return textos.join(QStringLiteral(", "));
}

QStringList LinhasSelecaoPeriodo(const QString& codigos, bool comDataFim)
{
    // The first line must be exactly SELECT * and the fuel line must start with AND Combustivel,
    // since Percurso rewrites the lines by those starts.
    return {QStringLiteral("SELECT *"),
            QStringLiteral("FROM Dados"),
            QStringLiteral("WHERE Posto = :Posto"),
            QStringLiteral("AND Combustivel in (") + codigos + QLatin1Char(')'),
            comDataFim ? QStringLiteral("AND Data BETWEEN :Data AND :DataFim")
                       : QStringLiteral("AND Data >= :Data"),
            QStringLiteral("ORDER BY Posto, Combustivel, Data, Codigo")};
}

QStringList LinhasSelecaoMes(qint64 posto, const QString& codigos, const QDate& mes)
{
    // The station goes into the text rather than a parameter, so this statement has no parameters.
    return {QStringLiteral("SELECT * FROM Dados"), QStringLiteral("WHERE Posto = ") + QString::number(posto),
            QStringLiteral("AND Combustivel IN (") + codigos + QLatin1Char(')'),
            QStringLiteral("AND Data >= #%1/01/%2#").arg(mes.month()).arg(mes.year()),
            QStringLiteral("ORDER BY Posto, Combustivel, Data, Codigo")};
}

struct Reprocessamento::Impl
{
    Impl(sql::Database& banco, TipoReprocesso t, SelecaoReprocesso s)
        : db(banco), tipo(t), selecao(std::move(s)), qrReprocessa(banco), saldos(selecao.zeraPerdas),
          gravador(t)
    {
    }

    sql::Database& db;
    TipoReprocesso tipo;
    SelecaoReprocesso selecao;
    // Used only to count the rows of the selection; the rows themselves are read through percurso.
    sql::Dataset qrReprocessa;
    std::optional<Percurso> percurso;
    bool terminou = false;
    // Read when seleciona builds percurso, so setLinhasPorPagina takes effect only when called
    // before inicia.
    int linhasPorPagina = 1000;
    ReprocessoSaldos saldos;
    ReprocessoVendas vendas;
    ReprocessoAcumulado acumulado;
    Gravador gravador;
    FimReprocesso recusa = FimReprocesso::Invalido;
    int total = 0;
    int feitos = 0;
    bool emTransacao = false;

    bool recusaCom(const QString& texto, const QString& titulo, MessageIcon icone, FimReprocesso fim)
    {
        showMessage(texto, titulo, icone);
        recusa = fim;
        return false;
    }

    // The choices a run needs, in the order they are checked, each with its box.
    bool valida()
    {
        struct Falta
        {
            bool falta;
            QString texto, titulo;
            MessageIcon icone;
        };
        const bool semCombustivel = selecao.combustiveis.isEmpty();
        const QString combustiveis = QStringLiteral("Selecione os combustíveis que deseja reprocessar!");
        // The checks run in list order and the first missing choice shows its box and stops; the
        // month run needs a month, the others a start date, while the end date stays optional.
        const QList<Falta> faltas =
            tipo == TipoReprocesso::Acumulado
                ? QList<Falta>{{!selecao.posto, QStringLiteral("Nenhum posto foi selecionado!"), kReprocessa,
                                MessageIcon::Information},
                               {semCombustivel, combustiveis, kAtencao, MessageIcon::Question},
                               {!selecao.mes.isValid(), QStringLiteral("Indique o Mês/Ano!"), kAtencao,
                                MessageIcon::Question}}
                : QList<Falta>{
                      {!selecao.posto, QStringLiteral("Selecione o Posto!"), kAtencao, MessageIcon::Question},
                      {semCombustivel, combustiveis, kAtencao, MessageIcon::Question},
                      {!selecao.de.isValid(), QStringLiteral("Indique a Data!"), kAtencao,
                       MessageIcon::Question}};
        for (const Falta& f : faltas)
            if (f.falta) return recusaCom(f.texto, f.titulo, f.icone, FimReprocesso::Invalido);
        return true;
    }

    // Opens qrReprocessa and prepares the reading of its rows; gives the
    // number of rows.
    int seleciona()
    {
        const QString codigos = JuntaCodigos(selecao.combustiveis);
        QStringList linhas;
        QVariantMap params;
        if (tipo == TipoReprocesso::Acumulado) {
            linhas = LinhasSelecaoMes(*selecao.posto, codigos, selecao.mes);
        } else {
            const bool comDataFim = selecao.ate.isValid();
            linhas = LinhasSelecaoPeriodo(codigos, comDataFim);
            params.insert(QStringLiteral("Posto"), *selecao.posto);
            params.insert(QStringLiteral("Data"), selecao.de);
            if (comDataFim) params.insert(QStringLiteral("DataFim"), selecao.ate);
        }
        qrReprocessa.clearSql();
        for (const QString& linha : linhas)
            qrReprocessa.addSql(linha);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            qrReprocessa.setParam(it.key(), it.value());
        // The full statement, over all selected fuels and every column, only gives the total for
        // progress; an empty result counts as 0 rows.
        qrReprocessa.open();
        const int linhasSelecionadas = qrReprocessa.isEmpty() ? 0 : qrReprocessa.recordCount();
        qrReprocessa.close();
        percurso.emplace(db, tipo, linhas, params, selecao.combustiveis, linhasPorPagina);
        return linhasSelecionadas;
    }

    void processaLinha()
    {
        LinhaReprocesso r = percurso->proxima();
        // The columns the run rewrites, as stored, taken before the step changes them.
        const std::vector<Nulavel> antes = gravador.valores(r);
        switch (tipo) {
        case TipoReprocesso::Saldos:
            saldos.linha(r.movimento);
            break;
        case TipoReprocesso::Vendas:
            vendas.linha(r);
            break;
        case TipoReprocesso::Acumulado:
            acumulado.linha(r.movimento);
            break;
        }
        // a row that already holds its values is left alone
        if (gravador.valores(r) != antes) gravador.grava(db, r);
        // Rows left unwritten count as done too, so feitos reaches total on a complete run.
        ++feitos;
    }

    void confirma()
    {
        if (!emTransacao) return;
        // Cleared before the commit, so a commit that throws is not tried again by the destructor
        // or by conclui.
        emTransacao = false;
        db.commit();
    }
};

Reprocessamento::Reprocessamento(sql::Database& db, TipoReprocesso tipo, SelecaoReprocesso selecao)
    : d(std::make_unique<Impl>(db, tipo, std::move(selecao)))
{
}

Reprocessamento::~Reprocessamento()
{
    try {
        d->confirma();
    } catch (...) {
        // the connection rolls the transaction back when it closes
    }
}

bool Reprocessamento::inicia()
{
    if (!d->valida()) return false;
    // Counts before any transaction begins, so a refused or empty selection leaves no transaction
    // open.
    d->total = d->seleciona();
    if (d->total == 0) {
        if (d->tipo == TipoReprocesso::Acumulado)
            return d->recusaCom(QStringLiteral("Não existem lançamentos para reprocessar!"), kReprocessa,
                              MessageIcon::Information, FimReprocesso::SemLancamentos);
        return d->recusaCom(
            QStringLiteral("Não existem lançamentos a serem reprocessados para os dados informados!"),
            kAtencao, MessageIcon::Warning, FimReprocesso::SemLancamentos);
    }
    d->db.beginTransaction();
    d->emTransacao = true;
    return true;
}

void Reprocessamento::setLinhasPorPagina(int linhas)
{
    // A page of at least one row, so Percurso's doubling always grows.
    d->linhasPorPagina = std::max(linhas, 1);
}

FimReprocesso Reprocessamento::recusa() const
{
    return d->recusa;
}

int Reprocessamento::total() const
{
    return d->total;
}

int Reprocessamento::feitos() const
{
    return d->feitos;
}

bool Reprocessamento::continua(std::chrono::milliseconds fatia)
{
    // False before a successful inicia and after the transaction has been committed.
    if (!d->emTransacao) return false;
    QElapsedTimer relogio;
    relogio.start();
    try {
        // At least one row is processed per call, even with a zero slice.
        do {
            if (!d->percurso->temLinha()) {
                d->terminou = true;
                return false;
            }
            d->processaLinha();
        } while (relogio.nsecsElapsed() < std::chrono::nanoseconds(fatia).count());
        // Checking ahead lets the last slice report the end without one more call.
        d->terminou = !d->percurso->temLinha();
    } catch (...) {
        // On a failing row the rows processed before it are committed and stay written, then the
        // error goes on.
        d->confirma();
        throw;
    }
    return !d->terminou;
}

FimReprocesso Reprocessamento::conclui()
{
    d->confirma();
    if (d->terminou) {
        showMessage(QStringLiteral("Reprocessamento Completo!"), QStringLiteral("Concluído!"),
                    MessageIcon::Information);
        return FimReprocesso::Completo;
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The counts are written in Brazilian format, so 1234 shows as 1.234.
    showMessage(QStringLiteral("Reprocessamento interrompido: %1 de %2 lançamentos foram reprocessados e "
                               "ficaram gravados.")
                    .arg(br.toString(d->feitos), br.toString(d->total)),
                kReprocessa, MessageIcon::Information);
    return FimReprocesso::Interrompido;
}

FimReprocesso Executa(Reprocessamento& run, const std::function<bool(int, int)>& progresso,
                      std::chrono::milliseconds fatia)
{
    // A refused run returns why, Invalido or SemLancamentos, without calling conclui.
    if (!run.inicia()) return run.recusa();
    bool mais = true;
    while (mais) {
        mais = run.continua(fatia);
        // The callback runs after every slice; returning false stops the loop, and conclui then
        // reports an interrupted run unless the rows had run out.
        if (progresso && !progresso(run.feitos(), run.total())) break;
    }
    return run.conclui();
}

} // namespace rzt
