/*
 * Computes the figures of a fuel movement row: summed tank openings and received volumes, sales
 * per nozzle, sales value, accumulated value for the month, book stock per tank, and losses.
 * Calcula runs ten steps in order, each feeding the next through FigurasMovimento. A number or
 * database error stops the run and is returned with its step and faulty column rather than thrown.
 * When the row is written to, Calcula also pre-fills the tank closings from book stock and returns
 * in GravacaoMovimento what to store. Fechamento redoes only the steps that depend on the typed
 * closings.
 */
#include "movement/Calculos.h"

#include "sql/Errors.h"

namespace rzt {

namespace {

// A null counts as zero in every sum.
double v(const Nulavel& n)
{
    return n.value_or(0.0);
}

// Columns are numbered from 1: index 0 with "Tanque_A" names "Tanque_A1".
QString coluna(const char* prefixo, std::size_t i)
{
    return QLatin1String(prefixo) + QString::number(i + 1);
}

// The edits of one group summed; a text that is not a number names its column.
double somaDasEdicoes(const auto& textos, const char* prefixo)
{
    double soma = 0;
    for (std::size_t i = 0; i < textos.size(); ++i) {
        try {
            // Blank edits are skipped, so an all-blank group sums to 0; the first bad text stops
            // the sum, and at index 2 of "Vol_Rec" the error names "Vol_Rec3".
            if (!TextoVazio(textos[i])) soma += ConverteNumero(textos[i]);
        } catch (ErroNumero& e) {
            e.setCampo(coluna(prefixo, i));
            throw;
        }
    }
    return soma;
}

// The sum of a group to currency; beyond the range, the group's first column is at fault.
Currency somaEmMoeda(double soma, const char* prefixo)
{
    try {
        return Currency::fromDouble(soma);
    } catch (ErroNumero& e) {
        e.setCampo(coluna(prefixo, 0));
        throw;
    }
}

// Any state other than Navegando writes computed closings and losses back to the row.
bool escreveNaLinha(EstadoLinha estado)
{
    return estado != EstadoLinha::Navegando;
}

} // namespace

QString TextoEdicaoLivre(Nulavel valor)
{
    // A null gives an empty edit rather than "0".
    return valor ? TextoGeral(*valor) : QString();
}

QString TextoEdicaoInteira(Nulavel valor)
{
    return valor ? FormataInteiro(*valor) : QString();
}

QString TextoEdicaoPreco(std::optional<Currency> valor)
{
    return valor ? FormataPreco(*valor) : QString();
}

EdicoesMovimento EdicoesDaLinha(const LinhaMovimento& linha)
{
    // The stored row is turned into edit texts, so the sums read exactly what the edits would
    // show.
    EdicoesMovimento e;
    for (int k = 0; k < kTanques; ++k) {
        e.aberturaTanque[k] = TextoEdicaoLivre(linha.tanqueA[k]);
        e.fechamentoTanque[k] = TextoEdicaoLivre(linha.tanqueF[k]);
    }
    for (int i = 0; i < kNotas; ++i)
        e.volumeRecebido[i] = TextoEdicaoInteira(linha.volRec[i]);
    e.precoVista = TextoEdicaoPreco(linha.precoA);
    e.precoPrazo = TextoEdicaoPreco(linha.precoB);
    return e;
}

Figura Figura::de(const QString& texto)
{
    // A blank text keeps its text and gets the value 0; a text that ConverteNumero rejects throws
    // out of here.
    return Figura{texto, TextoVazio(texto) ? 0.0 : ConverteNumero(texto)};
}

void ZeraFigurasNovoLancamento(FigurasMovimento& f)
{
    const Figura zero = Figura::de(QStringLiteral("0"));
    f.abertura = zero;
    f.totalRecebido = zero;
    f.volumeDisponivel = zero;
    // Only the first six line figures are cleared; lines 7 to 9 keep their
    // texts until the next recomputation.
    for (int j = 0; j < 6; ++j)
        f.vendas[j] = zero;
    f.estoqueEscritural = zero;
    f.valorAcumulado = zero;
    f.perdas = zero;
}

bool GravacaoMovimento::vazia() const
{
    // Null fields mean "not computed", so a row counts as empty when no measured total, tank
    // closing or tank loss was produced.
    if (estoqueFech) return false;
    for (int k = 0; k < kTanques; ++k)
        if (tanqueF[k] || tanqueP[k]) return false;
    return true;
}

void GravacaoMovimento::aplicaEm(LinhaMovimento& linha) const
{
    // Only non-null fields overwrite; nulls leave the row's values as they are.
    for (int k = 0; k < kTanques; ++k) {
        if (tanqueF[k]) linha.tanqueF[k] = tanqueF[k];
        if (tanqueP[k]) linha.tanqueP[k] = tanqueP[k];
    }
    if (estoqueFech) linha.estoqueFech = estoqueFech;
}

Currency ValorAcumulado(Currency valorVendas, const ConsultaAcumulado& consulta, FonteValorAcumulado& fonte)
{
    // Example: an earlier entry of the same day holding 500.00 plus sales of 120.00 gives 620.00;
    // with no such entry, the last earlier day counts only when it has the same month number, so
    // the first day of a month starts from the sales alone.
    if (const auto mesmoDia = fonte.ultimoDoMesmoDia(consulta))
        return valorVendas + Currency::fromDouble(v(mesmoDia->valorAcumulado));
    const auto anterior = fonte.ultimoDeDiaAnterior(consulta);
    if (anterior && anterior->data.month() == consulta.data.month())
        return valorVendas + Currency::fromDouble(v(anterior->valorAcumulado));
    return valorVendas;
}

double VendaBico(const LinhaMovimento& l, int j)
{
    // Example: fechamento 10350, abertura 10100 and afericoes 50 give 200 sold.
    return v(l.fechamento[j]) - v(l.abertura[j]) - v(l.afericoes[j]);
}

double AberturaTanque(const LinhaMovimento& l, int k)
{
    // Tanks with equal tq numbers form one group, and each tank of the group gets the group's
    // summed opening; with tq 1, 1, 2 and openings 100, 50, 30, tanks 0 and 1 both give 150.
    const double tanque = v(l.tq[k]);
    double a = 0;
    for (int j = 0; j < kTanques; ++j)
        if (v(l.tq[j]) == tanque) a += v(l.tanqueA[j]);
    return a;
}

double DisponivelTanque(const LinhaMovimento& l, int k)
{
    const double tanque = v(l.tq[k]);
    double d = AberturaTanque(l, k);
    for (int i = 0; i < kNotas; ++i)
        if (v(l.tanqRec[i]) == tanque) d += v(l.volRec[i]);
    return d;
}

double EstoqueEscrituralTanque(const LinhaMovimento& l, int k)
{
    const double tanque = v(l.tq[k]);
    double b = DisponivelTanque(l, k);
    for (int j = 0; j < kBicos; ++j)
        if (v(l.vendasTQ[j]) == tanque) b -= VendaBico(l, j);
    return b;
}

Figura CalculaAbertura(const EdicoesMovimento& e)
{
    // The sum is rounded through Currency and re-read from its text, so the figure's value matches
    // what is shown.
    return Figura::de(TextoMoeda(somaEmMoeda(somaDasEdicoes(e.aberturaTanque, "Tanque_A"), "Tanque_A")));
}

Figura CalculaRecebido(const EdicoesMovimento& e)
{
    return Figura::de(TextoGeral(somaDasEdicoes(e.volumeRecebido, "Vol_Rec")));
}

Figura CalculaVolumeDisponivel(const Figura& totalRecebido, const Figura& abertura)
{
    return Figura::de(TextoGeral(totalRecebido.valor + abertura.valor));
}

VendasBico CalculaVendasBico(const LinhaMovimento& l)
{
    VendasBico r;
    double soma = 0;
    for (int j = 0; j < kBicos; ++j) {
        // The total adds the values re-read from the formatted line texts, so it matches the lines
        // shown.
        r.linhas[j] = Figura::de(FormataInteiro(VendaBico(l, j)));
        soma += r.linhas[j].valor;
    }
    r.total = Figura::de(FormataInteiro(soma));
    return r;
}

Figura CalculaValorVendas(const LinhaMovimento& l, const EdicoesMovimento& e,
                          const std::array<Figura, kBicos>& vendas)
{
    Currency total;
    for (int j = 0; j < kBicos; ++j) {
        // Zero or negative sales add nothing; vendasPr 2 uses Preco_B and any other value Preco_A,
        // so only a price that is actually used has to parse.
        if (vendas[j].valor <= 0) continue;
        const bool aPrazo = v(l.vendasPr[j]) == 2;
        try {
            total += ConverteMoeda(aPrazo ? e.precoPrazo : e.precoVista) * vendas[j].valor;
        } catch (ErroNumero& erro) {
            erro.setCampo(aPrazo ? QStringLiteral("Preco_B") : QStringLiteral("Preco_A"));
            throw;
        }
    }
    return Figura::de(FormataDuasCasas(total));
}

Figura CalculaValorAcumulado(const Figura& valorVendas, const LinhaMovimento& l, EstadoLinha estado,
                             FonteValorAcumulado& fonte)
{
    const Currency vendas = ConverteMoeda(valorVendas.texto);
    // Without station, fuel or a valid date, no lookup is made and the accumulated value is the
    // sales value alone.
    if (!l.posto || !l.combustivel || !l.data.isValid()) return Figura::de(FormataDuasCasas(vendas));
    ConsultaAcumulado c;
    c.posto = *l.posto;
    c.combustivel = *l.combustivel;
    c.data = l.data;
    c.codigo = l.codigo;
    c.inserindo = estado == EstadoLinha::Inserindo;
    return Figura::de(FormataDuasCasas(ValorAcumulado(vendas, c, fonte)));
}

Figura CalculaEstoqueEscritural(const Figura& volumeDisponivel, const Figura& vendasBico)
{
    return Figura::de(TextoGeral(volumeDisponivel.valor - vendasBico.valor));
}

EstoqueTanques CalculaTanques(const LinhaMovimento& l)
{
    EstoqueTanques r;
    for (int k = 0; k < kTanques; ++k) {
        r.escritural[k] = EstoqueEscrituralTanque(l, k);
        r.figuras[k] = Figura::de(TextoMoeda(Currency::fromDouble(r.escritural[k])));
        r.soma += r.escritural[k];
    }
    return r;
}

void CalculaPerdasTanques(const std::array<Figura, kTanques>& estoqueTanque,
                          const std::array<QString, kTanques>& fechamentoTanque,
                          std::array<Nulavel, kTanques>& tanqueP)
{
    for (int k = 0; k < kTanques; ++k) {
        try {
            // Loss is book stock minus measured closing, and with a blank closing the whole book
            // stock counts as loss; any failure names Tanque_Fk, whether the stock or the closing
            // text was at fault.
            const Currency escritural = ConverteMoeda(estoqueTanque[k].texto);
            tanqueP[k] = escritural.toDouble();
            if (!TextoVazio(fechamentoTanque[k]))
                tanqueP[k] = (escritural - ConverteMoeda(fechamentoTanque[k])).toDouble();
        } catch (ErroNumero& e) {
            e.setCampo(coluna("Tanque_F", std::size_t(k)));
            throw;
        }
    }
}

Figura CalculaPerdas(const Figura& estoqueFech, const Figura& estoqueEscritural)
{
    return Figura::de(TextoGeral(estoqueFech.valor - estoqueEscritural.valor));
}

Figura FiguraEstoqueFech(Nulavel estoqueFech)
{
    return Figura::de(TextoEdicaoLivre(estoqueFech));
}

ResultadoCalculo Calcula(const LinhaMovimento& linha, const EdicoesMovimento& edicoes, EstadoLinha estado,
                         FonteValorAcumulado& fonte, const FigurasMovimento& atuais,
                         const std::optional<Preenchimento>& preenchido)
{
    ResultadoCalculo r;
    r.figuras = atuais;
    FigurasMovimento& f = r.figuras;
    // The measured total starts as the stored value and is replaced only when the row is written
    // to.
    f.estoqueFech = FiguraEstoqueFech(linha.estoqueFech);
    const bool escreve = escreveNaLinha(estado);
    // The measured closing edits show the row's Tanque_Fk; once step 8 has
    // pre-filled those, step 9 reads the new values as the edits show them.
    std::array<QString, kTanques> fechamentoTanque = edicoes.fechamentoTanque;
    // passo records the step reached, so when an error is caught the caller knows which figures
    // kept their earlier values from atuais.
    int passo = 0;
    try {
        passo = 1;
        f.abertura = CalculaAbertura(edicoes);
        passo = 2;
        f.totalRecebido = CalculaRecebido(edicoes);
        passo = 3;
        f.volumeDisponivel = CalculaVolumeDisponivel(f.totalRecebido, f.abertura);
        passo = 4;
        const VendasBico vendas = CalculaVendasBico(linha);
        f.vendas = vendas.linhas;
        f.vendasBico = vendas.total;
        passo = 5;
        f.valorVendas = CalculaValorVendas(linha, edicoes, f.vendas);
        passo = 6;
        f.valorAcumulado = CalculaValorAcumulado(f.valorVendas, linha, estado, fonte);
        passo = 7;
        f.estoqueEscritural = CalculaEstoqueEscritural(f.volumeDisponivel, f.vendasBico);
        passo = 8;
        const EstoqueTanques tanques = CalculaTanques(linha);
        f.estoqueTanque = tanques.figuras;
        if (escreve) {
            double medido = 0;
            for (int k = 0; k < kTanques; ++k) {
                const Nulavel& atual = linha.tanqueF[k];
                // A tank is pre-filled when nothing was pre-filled before, its closing is null, or
                // it still holds last time's pre-filled value; a value the user typed is kept and
                // only added to the total. Example: pre-filled 800 and now 850 stays 850.
                const bool preenche = !preenchido || !atual || *atual == (*preenchido)[k];
                if (!preenche) {
                    medido += *atual;
                    continue;
                }
                r.gravacao.tanqueF[k] = tanques.escritural[k];
                r.preenchido[k] = tanques.escritural[k];
                fechamentoTanque[k] = TextoEdicaoLivre(tanques.escritural[k]);
                medido += tanques.escritural[k];
            }
            r.gravacao.estoqueFech = medido;
            f.estoqueFech = FiguraEstoqueFech(medido);
        }
        // Losses are computed here with the new total and again at step 10, so an error in step 9
        // still leaves current losses.
        f.perdas = CalculaPerdas(f.estoqueFech, f.estoqueEscritural);
        passo = 9;
        if (escreve) CalculaPerdasTanques(f.estoqueTanque, fechamentoTanque, r.gravacao.tanqueP);
        passo = 10;
        f.perdas = CalculaPerdas(f.estoqueFech, f.estoqueEscritural);
    } catch (const ErroNumero& e) {
        // Figures after the failing step keep their values from atuais, and gravacao holds only
        // what was computed before it.
        r.erro = e.mensagem();
        r.passoInterrompido = passo;
        r.campoComErro = e.campo();
    } catch (const sql::DatabaseError& e) {
        r.erro = e.message();
        r.passoInterrompido = passo;
    }
    return r;
}

ResultadoCalculo Fechamento(const LinhaMovimento& linha, const EdicoesMovimento& edicoes, EstadoLinha estado,
                            const FigurasMovimento& atuais)
{
    ResultadoCalculo r;
    r.figuras = atuais;
    FigurasMovimento& f = r.figuras;
    f.estoqueFech = FiguraEstoqueFech(linha.estoqueFech);
    const bool escreve = escreveNaLinha(estado);
    int passo = 0;
    try {
        passo = 1;
        // The typed closings are summed directly, while estoqueTanque and estoqueEscritural come
        // from atuais, so they hold whatever the last Calcula left there.
        const double medido = somaDasEdicoes(edicoes.fechamentoTanque, "Tanque_F");
        passo = 2;
        if (escreve) {
            r.gravacao.estoqueFech = medido;
            f.estoqueFech = FiguraEstoqueFech(medido);
        }
        passo = 3;
        if (escreve) CalculaPerdasTanques(f.estoqueTanque, edicoes.fechamentoTanque, r.gravacao.tanqueP);
        passo = 4;
        f.perdas = CalculaPerdas(f.estoqueFech, f.estoqueEscritural);
    } catch (const ErroNumero& e) {
        r.erro = e.mensagem();
        r.passoInterrompido = passo;
        r.campoComErro = e.campo();
    }
    return r;
}

} // namespace rzt
