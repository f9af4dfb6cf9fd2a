/*
 * Prepares a book print job and serves its pages. PreparaLivro checks the window's choices and
 * reads the station row and the print configuration. It builds the distributor list and opens the
 * movement query through AbreLancamentos, leaving it on its first row. LeitorLancamentos turns the
 * query's current row into a RegistroLivro, using column indices looked up once in the order
 * colunasLidas lists them. PartesDoLivro maps a job page index to the opening term, a movement row
 * or the closing term, and moves the shared query to that row before reading it; it counts the
 * query's position itself, so nothing else may move the query while it is in use.
 */
#include "printing/Livro.h"

#include "core/Messages.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "printing/Formatos.h"
#include "sql/Dataset.h"

#include <stdexcept>

namespace rzt {

void AdicionaDistribuidora(ListaDistribuidoras& lista, const QString& descricao, const QString& distribuidora)
{
    // A fuel with no distributor text adds no entry, so it never shows in the terms' list.
    if (distribuidora.isEmpty()) return;
    bool achou = false;
    // Every matching entry gets the description, not just the first. Entries made only here are
    // unique per distributor, so normally one matches. Example: ("Gasolina", "X") then ("Diesel",
    // "X") leave a single entry "Gasolina, Diesel".
    for (EntradaDistribuidora& e : lista)
        if (e.Distribuidora == distribuidora) {
            e.Combustiveis += QStringLiteral(", ") + descricao;
            achou = true;
        }
    if (!achou) lista.append({descricao, distribuidora});
}

namespace {

QString texto(const sql::Dataset& d, const QString& coluna)
{
    // A column the dataset lacks reads as empty text instead of failing, so a station row without
    // some capacity or distributor column still loads.
    return d.hasField(coluna) ? d.value(coluna).toString() : QString();
}

QString n(int i)
{
    return QString::number(i);
}

} // namespace

DadosPosto LeDadosPosto(const sql::Dataset& p)
{
    DadosPosto d;
    // Unlike the text fields, Codigo is read directly, without the hasField check.
    d.codigo = p.value(QStringLiteral("Codigo")).toLongLong();
    const std::pair<QString*, const char*> campos[] = {{&d.Nome, "Nome"},
                                                       {&d.Endereco, "Endereco"},
                                                       {&d.Bairro, "Bairro"},
                                                       {&d.Cep, "Cep"},
                                                       {&d.Cidade, "Cidade"},
                                                       {&d.Estado, "Estado"},
                                                       {&d.IE, "IE"},
                                                       {&d.CGC, "CGC"},
                                                       {&d.IM, "IM"},
                                                       {&d.Junta, "Junta"},
                                                       {&d.Contribuinte, "Contribuinte"},
                                                       {&d.CPF, "CPF"},
                                                       {&d.Contabilista, "Contabilista"},
                                                       {&d.CRC, "CRC"}};
    for (const auto& [destino, coluna] : campos)
        *destino = texto(p, QLatin1String(coluna));
    // Capacity and distributor texts are stored at the fuel's code, not at its position in the
    // list. The column names come from each Combustivel entry.
    for (const Combustivel& c : Combustiveis()) {
        d.capacidade[std::size_t(c.codigo)] = texto(p, c.capacidade);
        d.distribuidora[std::size_t(c.codigo)] = texto(p, c.distribuidora);
    }
    return d;
}

ListaDistribuidoras MontaListaDistribuidoras(const DadosPosto& posto, std::optional<int> combustivel,
                                             const std::function<QString(int)>& descricao)
{
    ListaDistribuidoras lista;
    // A single fuel whose code CombustivelPorCodigo does not know gives an empty list rather than
    // an entry.
    if (combustivel) {
        if (CombustivelPorCodigo(*combustivel))
            AdicionaDistribuidora(lista, descricao(*combustivel),
                                  posto.distribuidora[std::size_t(*combustivel)]);
        return lista;
    }
    // Fuels sharing a distributor are merged into the entry of the first of them met in this
    // order.
    for (int codigo : kOrdemDistribuidoras)
        AdicionaDistribuidora(lista, descricao(codigo), posto.distribuidora[std::size_t(codigo)]);
    return lista;
}

QStringList LinhasLancamentos(qint64 posto, std::optional<int> combustivel)
{
    QStringList l;
    // Access-style SQL (IIF, ISNULL, #date# literals). Later expressions reuse aliases defined
    // earlier in the same select list, so the order of these lines matters: TotalDisponivel needs
    // TotalAbertura and TotalRecebimento, and VendasDia needs every VendasBqn.
    l << QStringLiteral("SELECT D.*,")
      << QStringLiteral(
             "(Tanque_A1 + Tanque_A2 + Tanque_A3 + Tanque_A4 + Tanque_A5 + Tanque_A6) AS TotalAbertura,")
      << QStringLiteral(
             "(Tanque_F1 + Tanque_F2 + Tanque_F3 + Tanque_F4 + Tanque_F5 + Tanque_F6) AS TotalFechamento,")
      << QStringLiteral(
             "(IIF(ISNULL(Vol_Rec1), 0, Vol_Rec1) + IIF(ISNULL(Vol_Rec2), 0, Vol_Rec2) + "
             "IIF(ISNULL(Vol_Rec3), 0, Vol_Rec3) + IIF(ISNULL(Vol_Rec4), 0, Vol_Rec4)) AS TotalRecebimento,")
      << QStringLiteral("(IIF(ISNULL(TotalAbertura), 0 , TotalAbertura) + IIF(ISNULL(TotalRecebimento), 0, "
                        "TotalRecebimento)) AS TotalDisponivel,");
    // Per nozzle, a null reading counts as 0. Example: Abertura 1000, Fechamento 1500, Afericoes
    // 20 give VendasBq = 480.
    for (int b = 1; b <= kBicos; ++b)
        l << QStringLiteral(
                 "(IIF(ISNULL(Fechamento%1), 0, Fechamento%1) - IIF(ISNULL(Abertura%1), 0, Abertura%1) - "
                 "IIF(ISNULL(Afericoes%1), 0, Afericoes%1)) AS VendasBq%1,")
                 .arg(b);
    l << QStringLiteral(
             "(VendasBq1 + VendasBq2 + VendasBq3 + VendasBq4 + VendasBq5 + VendasBq6 + VendasBq7 + "
             "VendasBq8 + VendasBq9) AS VendasDia,")
      << QStringLiteral("(TotalDisponivel - VendasDia) AS EstoqueEscritural,")
      << QStringLiteral("(IIF(ISNULL(TotalFechamento),0, TotalFechamento) - (IIF(ISNULL(TotalAbertura), 0, "
                        "TotalAbertura) + IIF(ISNULL(TotalRecebimento), 0, TotalRecebimento) - "
                        "IIF(ISNULL(VendasDia), 0, VendasDia))) AS PerdaseSobras, ");
    // Value of one nozzle's sale: price type 1 uses Preco_A, type 2 uses Preco_B, and any other
    // type adds 0.
    const auto valor = [](int b) {
        return QStringLiteral("IIF(Vendas_Pr%1=1, (VendasBq%1 * Preco_A), IIF(Vendas_Pr%1=2, (VendasBq%1 * "
                              "Preco_B), 0))")
            .arg(b);
    };
    // The nine terms are split over lines: the first opens the parenthesis and the last closes it
    // and names the alias.
    l << QLatin1Char('(') + valor(1) + QStringLiteral(" +");
    for (int b = 2; b <= 8; ++b)
        l << QLatin1Char(' ') + valor(b) + QStringLiteral(" +");
    l << QLatin1Char(' ') + valor(9) + QStringLiteral(") AS Vendas,");
    // Same split as Vendas, but summing volumes instead of values, once for cash (type 1) and once
    // for credit (type 2).
    for (const auto& [tipo, nome] : {std::pair{1, "VendasVista"}, std::pair{2, "VendasPrazo"}}) {
        const auto volume = [tipo](int b) {
            return QStringLiteral("IIF(Vendas_Pr%1=%2, VendasBq%1, 0)").arg(b).arg(tipo);
        };
        l << QLatin1Char('(') + volume(1) + QStringLiteral(" +");
        for (int b = 2; b <= 8; ++b)
            l << QLatin1Char(' ') + volume(b) + QStringLiteral(" +");
        l << QLatin1Char(' ') + volume(9) + QStringLiteral(") AS ") + QLatin1String(nome) + QLatin1Char(',');
    }
    // Rows dated on or after 01/01/2010 take DescrGo when the station's state is 'GO', else
    // Descricao; earlier rows take DescrAntiga. The station code is inlined as a number.
    l << QStringLiteral(" IIF(D.Data >= #01/01/2010#, IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = ") +
             QString::number(posto) +
             QStringLiteral(") = 'GO', P.DescrGo, P.Descricao), P.DescrAntiga) AS DescrCombustivel")
      << QStringLiteral("FROM Dados D LEFT JOIN Produtos P ON D.Combustivel = P.Codigo")
      << QStringLiteral("WHERE Posto = ") + QString::number(posto);
    // The station and fuel codes are written into the text as numbers; only the period is bound,
    // as :Ini and :Fim.
    if (combustivel) l << QStringLiteral("AND Combustivel = ") + QString::number(*combustivel);
    // The ORDER BY fixes the order of the daily pages: by date, then fuel, then row code.
    l << QStringLiteral("AND Data BETWEEN :Ini AND :Fim")
      << QStringLiteral("ORDER BY Data, Combustivel, D.Codigo");
    return l;
}

void AbreLancamentos(sql::Dataset& tb, qint64 posto, std::optional<int> combustivel, const QDate& ini,
                     const QDate& fim)
{
    // The query is closed and its text replaced before the parameters are bound and it is
    // prepared. Binding first would bind to the old text.
    tb.close();
    tb.clearSql();
    for (const QString& linha : LinhasLancamentos(posto, combustivel))
        tb.addSql(linha);
    tb.setParam(QStringLiteral("Ini"), ini);
    tb.setParam(QStringLiteral("Fim"), fim);
    tb.prepare();
    tb.open();
}

namespace {

// The columns a page reads, in the order LeitorLancamentos::le() takes them.
template <std::size_t N> struct Serie
{
    const char* prefixo;
    // Pointer to the LinhaMovimento array that receives the columns prefix1 to prefixN.
    std::array<Nulavel, N> LinhaMovimento::*membro;
};
constexpr Serie<kTanques> kSeriesTanques[] = {{"TQ", &LinhaMovimento::tq},
                                              {"Tanque_A", &LinhaMovimento::tanqueA},
                                              {"Tanque_F", &LinhaMovimento::tanqueF},
                                              {"Tanque_P", &LinhaMovimento::tanqueP}};
constexpr Serie<kNotas> kSeriesNotas[] = {{"Vol_Rec", &LinhaMovimento::volRec},
                                          {"Tanq_Rec", &LinhaMovimento::tanqRec}};
constexpr Serie<kBicos> kSeriesBicos[] = {{"Vendas_TQ", &LinhaMovimento::vendasTQ},
                                          {"Vendas_Pr", &LinhaMovimento::vendasPr},
                                          {"Abertura", &LinhaMovimento::abertura},
                                          {"Fechamento", &LinhaMovimento::fechamento},
                                          {"Afericoes", &LinhaMovimento::afericoes}};
// Order must match le() exactly: ten stored or text columns, then the ten query figures in the
// order of le()'s figure loop.
constexpr const char* kUnicas[] = {"Codigo",           "Posto",
                                   "Combustivel",      "Data",
                                   "Preco_A",          "Preco_B",
                                   "Estoque_Fech",     "Valor_Acumulado",
                                   "Observacoes",      "DescrCombustivel",
                                   "TotalAbertura",    "TotalFechamento",
                                   "TotalRecebimento", "TotalDisponivel",
                                   "VendasDia",        "EstoqueEscritural",
                                   "PerdaseSobras",    "Vendas",
                                   "VendasVista",      "VendasPrazo"};

// Column names prefix1 to prefixN for each series in turn, e.g. TQ1 to TQ{kTanques} before
// Tanque_A1.
template <std::size_t N, std::size_t M> void nomesDasSeries(QStringList& nomes, const Serie<N> (&series)[M])
{
    for (const Serie<N>& serie : series)
        for (std::size_t i = 1; i <= N; ++i)
            nomes << QLatin1String(serie.prefixo) + n(int(i));
}

// Lists every column le() reads, in read order: single columns, tank series, note series, nozzle
// series, then Vendas_BQn and VendasBqn alternating per nozzle, then NF1 onward. Adding a column
// to either side without the other shifts every later read.
QStringList colunasLidas()
{
    QStringList nomes;
    for (const char* c : kUnicas)
        nomes << QLatin1String(c);
    nomesDasSeries(nomes, kSeriesTanques);
    nomesDasSeries(nomes, kSeriesNotas);
    nomesDasSeries(nomes, kSeriesBicos);
    for (int i = 1; i <= kBicos; ++i)
        nomes << QStringLiteral("Vendas_BQ") + n(i) << QStringLiteral("VendasBq") + n(i);
    for (int i = 1; i <= kNotas; ++i)
        nomes << QStringLiteral("NF") + n(i);
    return nomes;
}

} // namespace

// All lookups happen here, so the reader must be made after the query is open. A missing column
// fails at construction, not when a page is read.
LeitorLancamentos::LeitorLancamentos(sql::Dataset& tb) : m_tb(tb)
{
    for (const QString& nome : colunasLidas())
        m_indices.push_back(coluna(nome));
}

int LeitorLancamentos::coluna(const QString& nome) const
{
    const int i = m_tb.fieldIndex(nome);
    // The error names the missing column, e.g. "Campo Preco_A não encontrado na consulta".
    if (i < 0) throw sql::DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(nome));
    return i;
}

Nulavel LeitorLancamentos::numero(int indice) const
{
    const QVariant v = m_tb.field(indice).value();
    // A null column becomes an empty Nulavel, so null and 0 stay distinct.
    return v.isNull() ? Nulavel() : Nulavel(v.toDouble());
}

QString LeitorLancamentos::texto(int indice) const
{
    return m_tb.field(indice).value().toString();
}

RegistroLivro LeitorLancamentos::le() const
{
    RegistroLivro r;
    LinhaMovimento& m = r.movimento;
    // i advances once per read, walking m_indices in the order colunasLidas built them.
    auto i = m_indices.begin();
    const QVariant codigo = m_tb.field(*i++).value();
    // A null code, station, fuel or price leaves the field at its default. Station and fuel
    // numbers are truncated to int.
    if (!codigo.isNull()) m.codigo = codigo.toLongLong();
    if (const Nulavel posto = numero(*i++)) m.posto = int(*posto);
    if (const Nulavel combustivel = numero(*i++)) m.combustivel = int(*combustivel);
    m.data = m_tb.field(*i++).value().toDate();
    if (const Nulavel preco = numero(*i++)) m.precoA = Currency::fromDouble(*preco);
    if (const Nulavel preco = numero(*i++)) m.precoB = Currency::fromDouble(*preco);
    m.estoqueFech = numero(*i++);
    m.valorAcumulado = numero(*i++);
    r.observacoes = texto(*i++);
    r.descrCombustivel = texto(*i++);
    for (Nulavel* figura :
         {&r.totalAbertura, &r.totalFechamento, &r.totalRecebimento, &r.totalDisponivel, &r.vendasDia,
          &r.estoqueEscritural, &r.perdaseSobras, &r.vendas, &r.vendasVista, &r.vendasPrazo})
        *figura = numero(*i++);
    const auto series = [&](const auto& lista) {
        for (const auto& serie : lista)
            for (Nulavel& v : m.*(serie.membro))
                v = numero(*i++);
    };
    series(kSeriesTanques);
    series(kSeriesNotas);
    series(kSeriesBicos);
    for (int b = 0; b < kBicos; ++b) {
        r.vendasBQ[std::size_t(b)] = numero(*i++);
        r.vendasBq[std::size_t(b)] = numero(*i++);
    }
    for (QString& nf : r.nf)
        nf = texto(*i++);
    // "Tanque " takes 7 of the 10 characters, so at most 3 characters of the tank text remain.
    for (int k = 0; k < kTanques; ++k)
        r.ccTq[std::size_t(k)] = (QStringLiteral("Tanque ") + BrancoSeZero(m.tq[std::size_t(k)])).left(10);
    // Fuel code 7 gets "m3 )"; any other code, including an unset one, gets "litros )".
    r.ccGasComb = m.combustivel == 7 ? QStringLiteral("m3 )") : QStringLiteral("litros )");
    return r;
}

RegistroLivro LeRegistroLivro(sql::Dataset& tb)
{
    // A fresh reader looks up every column again on each call. PartesDoLivro keeps one reader for
    // repeated reads.
    return LeitorLancamentos(tb).le();
}

ConfigImpressao LeConfigImpressao(const sql::Dataset& q)
{
    ConfigImpressao c;
    // An inactive query, an empty table or a position past the end gives the defaults: margins 5
    // and 15, both flags false.
    if (!q.isActive() || q.isEmpty() || q.eof()) return c;
    const QVariant dir = q.value(QStringLiteral("MargemDir"));
    const QVariant esq = q.value(QStringLiteral("MargemEsq"));
    // Margins change only when non-null; null flags read as false through toBool.
    if (!dir.isNull()) c.margemDir = dir.toInt();
    if (!esq.isNull()) c.margemEsq = esq.toInt();
    c.impPrecoComb = q.value(QStringLiteral("ImpPrecoComb")).toBool();
    c.impVendasPrecoComb = q.value(QStringLiteral("ImpVendasPrecoComb")).toBool();
    return c;
}

bool PeriodoAntigo(const QDate& dataInicial)
{
    // The bound is inclusive: a period starting on 01/01/2010 counts as old.
    return dataInicial <= QDate(2010, 1, 1);
}

namespace {

const QString kAtencao = QStringLiteral("Atenção");

bool semDigitos(const QString& s)
{
    // A date field with no digit at all counts as not filled in. It gets the "select the period"
    // message instead of the invalid-date one.
    for (QChar c : s)
        if (c.isDigit()) return false;
    return true;
}

std::optional<QDate> leData(const QString& texto)
{
    // Only dd/MM/yyyy after trimming is accepted. The message quotes the trimmed text.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) return d;
    showMessage(QStringLiteral("\"%1\" não é uma data válida.").arg(texto.trimmed()), kAtencao,
                MessageIcon::Information);
    return std::nullopt;
}

// StrToInt: optional blanks around an optional sign and decimal digits, within 32 bits.
std::optional<qint64> leInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    // toInt accepts outer blanks and fails outside 32 bits, e.g. "3000000000". Inner blanks such
    // as "1 2" are rejected by the check below.
    const int v = t.toInt(&ok, 10);
    if (!ok || t.contains(QLatin1Char(' '))) return std::nullopt;
    return v;
}

} // namespace

std::optional<LivroPreparado> PreparaLivro(TdmPrincipal& dm, sql::Dataset& tb, const SelecaoLivro& s)
{
    // 1.
    if (semDigitos(s.dataInicial) || semDigitos(s.dataFinal)) {
        showMessage(QStringLiteral("Selecione o período a ser impresso!"), kAtencao,
                    MessageIcon::Information);
        return std::nullopt;
    }
    const auto ini = leData(s.dataInicial);
    if (!ini) return std::nullopt;
    const auto fim = leData(s.dataFinal);
    if (!fim) return std::nullopt;

    // 2.
    if (s.textoPosto.isEmpty() || !s.posto) {
        showMessage(QStringLiteral("Não foi selecionado nenhum posto!"), QStringLiteral("Erro!"),
                    MessageIcon::Information);
        return std::nullopt;
    }

    LivroPreparado livro;
    livro.selecao = s;
    livro.posto = *s.posto;
    // All fuels is decided by the fuel list's text, not by code 0, so livro.combustivel stays
    // empty exactly when that text matches.
    if (!s.todosCombustiveis()) livro.combustivel = s.combustivel;
    livro.dataInicial = *ini;
    livro.dataFinal = *fim;

    // 3.
    dm.DefineCombustiveis(livro.posto, PeriodoAntigo(*ini));

    // 4.
    sql::Dataset& postos = dm.qrPostos();
    TdmPrincipal::abre(postos);
    // When the station row is not found, only the code is set and every text field prints empty.
    if (postos.locate({{QStringLiteral("Codigo"), livro.posto}}))
        livro.dadosPosto = LeDadosPosto(postos);
    else
        livro.dadosPosto.codigo = livro.posto;
    livro.distribuidoras = MontaListaDistribuidoras(livro.dadosPosto, livro.combustivel,
                                                    [&dm](int codigo) { return dm.descricao(codigo); });

    // 5.
    AbreLancamentos(tb, livro.posto, livro.combustivel, *ini, *fim);
    const int linhas = tb.recordCount();

    // 6.
    if (linhas == 0) {
        showMessage(QStringLiteral("Não existem lançamentos a serem impressos!"), kAtencao,
                    MessageIcon::Information);
        return std::nullopt;
    }

    // 7.
    std::optional<qint64> inicio;
    // A blank field leaves inicio empty; typed text must be a valid integer or the job stops.
    if (!s.numeracao.trimmed().isEmpty()) {
        inicio = leInteiro(s.numeracao);
        if (!inicio) {
            showMessage(QStringLiteral("Digite um número válido no campo \"Iniciar no nº\""), kAtencao,
                        MessageIcon::Error);
            return std::nullopt;
        }
    }

    // 8. (qrPostos already stands on the station since step 4)
    livro.numeracao = {linhas, inicio, s.abertura, s.lancamentos, s.fechamento};
    TdmPrincipal::abre(dm.qrConfigImp());
    livro.config = LeConfigImpressao(dm.qrConfigImp());
    // The layout and PartesDoLivro count rows from the first one. PartesDoLivro starts its
    // position at row 0, so this call is what makes that count true.
    tb.first();
    // Only a pointer is kept: tb must stay open and alive for as long as the prepared book is
    // used.
    livro.lancamentos = &tb;
    return livro;
}

PartesDoLivro::PartesDoLivro(LivroPreparado& livro) : m_livro(livro)
{
    const SelecaoLivro& s = livro.selecao;
    // Example: opening and closing terms ticked with 30 movement rows give 32 pages; with no part
    // ticked the total is 0.
    m_total =
        (s.abertura ? 1 : 0) + (s.lancamentos ? int(livro.numeracao.linhas) : 0) + (s.fechamento ? 1 : 0);
}

std::pair<ParteLivro, int> PartesDoLivro::parte(int indice) const
{
    if (indice < 0 || indice >= m_total) throw std::out_of_range("pagina fora do livro");
    const SelecaoLivro& s = m_livro.selecao;
    // Each ticked part takes its share of the index in turn. Example with the opening term and 30
    // rows: index 0 is the opening term, index 5 is row 4, index 31 is the closing term.
    if (s.abertura) {
        if (indice == 0) return {ParteLivro::Abertura, 0};
        --indice;
    }
    if (s.lancamentos) {
        if (indice < m_livro.numeracao.linhas) return {ParteLivro::Lancamento, indice};
        indice -= int(m_livro.numeracao.linhas);
    }
    // Given the range check, an index only reaches this return when the closing term is ticked.
    return {ParteLivro::Encerramento, 0};
}

qint64 PartesDoLivro::folha(int indice) const
{
    const auto [p, linha] = parte(indice);
    const NumeracaoLivro& n = m_livro.numeracao;
    switch (p) {
    case ParteLivro::Abertura:
        return n.folhaAbertura();
    case ParteLivro::Lancamento:
        // Rows count from 0 here, but folhaLancamento is given the 1-based position.
        return n.folhaLancamento(linha + 1);
    default:
        return n.folhaFechamento();
    }
}

void PartesDoLivro::vaiParaLinha(int linha)
{
    sql::Dataset& q = *m_livro.lancamentos;
    // Restarts from the first row when the target is row 0 or nearer to the start than to the
    // current row. Example: from row 20, target 8 gives first plus 8 nexts instead of 12 priors;
    // target 15 gives 5 priors.
    if (linha == 0 || linha < m_linhaAtual - linha) {
        q.first();
        m_linhaAtual = 0;
    }
    // m_linhaAtual follows every step, so any other code moving the query in between would put it
    // out of step.
    for (; m_linhaAtual < linha; ++m_linhaAtual)
        q.next();
    for (; m_linhaAtual > linha; --m_linhaAtual)
        q.prior();
}

RegistroLivro PartesDoLivro::registro(int linha)
{
    vaiParaLinha(linha);
    // The reader is made on the first daily page only, when the query is already open, and then
    // reused so the columns are looked up once.
    if (!m_leitor) m_leitor.emplace(*m_livro.lancamentos);
    return m_leitor->le();
}

} // namespace rzt
