/*
 * Builds the dot-matrix versions of the book's pages (the opening and closing terms and the daily
 * movement page) as PaginaMatricial grids, where every piece of text is placed at a row and a
 * column between 1 and 80, in a normal, bold or condensed style. TermoMatricial prints fixed rows
 * down to the station data, then lets imprimeDistribuidoras and imprimeCapacidades return the row
 * where they ended, so the rows after them move down as those blocks grow. LancamentoMatricial
 * draws a fixed form and works out the stock figures from the day's movement. Its price box comes
 * from LinhasPreco, which wraps each line with QuebraLinha, and its sales value from
 * ValorVendasDia.
 */
#include "printing/LayoutMatricial.h"

#include "core/Extenso.h"
#include "movement/Conversoes.h"
#include "printing/Formatos.h"

#include <cmath>

namespace rzt {

namespace {

// Short names for the three print styles used in every call below.
constexpr auto Normal = EstiloTexto::Normal;
constexpr auto Negrito = EstiloTexto::Negrito;
constexpr auto Condensado = EstiloTexto::Condensado;

QString num(qint64 v)
{
    return QString::number(v);
}

// A difference of volumes without the binary residue of the subtraction
// (0,3 - (0,1 + 0,2) is not zero in floating point): volumes are typed with
// at most four decimals, so the figure is taken to four.
double semResiduo(double v)
{
    // Rounding to four decimals is done only while v * 10000 stays far below the range where
    // doubles stop holding every integer; larger values pass unchanged. Example: 1234.56789
    // becomes 12345678.9, rounds to 12345679 and gives back 1234.5679.
    return std::fabs(v) < 1e14 ? std::round(v * 10000) / 10000 : v;
}

// T7: the distributors from row 36, column 40; gives the row of the last piece.
int imprimeDistribuidoras(PaginaMatricial& p, const ListaDistribuidoras& lista)
{
    // With one distributor only its name is printed, without fuels, and the block ends on row 36.
    // An empty list prints nothing and also gives 36.
    int linha = 36;
    if (lista.size() == 1) {
        p.imprime(linha, 40, Normal, lista.first().Distribuidora);
        return linha;
    }
    int coluna = 40;
    for (const EntradaDistribuidora& e : lista) {
        const QString t = e.Combustiveis + QStringLiteral(" : ") + e.Distribuidora;
        // The entry moves to column 20 of the next row when it would reach column 80. Example: a
        // 30-character entry at column 40 gives 70 and stays; the column then becomes 72, so a
        // following 10-character entry gives 82 and wraps. The first entry wraps too when it is 40
        // characters or longer.
        if (coluna + t.size() >= 80) {
            ++linha;
            coluna = 20;
        }
        // A text of 80 or more characters is split after the last blank
        // among its first 60 (after the 60th when there is none), the rest
        // one row down at the same column; a piece that still runs past
        // column 80 is split again the same way, so nothing is cut off.
        QString resto = t;
        // Loops while the last character would land past column 80. The cut keeps the blank at the
        // end of the piece, and a blank at index 0 counts as none, so every pass shortens resto
        // and the loop ends.
        while (coluna + resto.size() - 1 > 80) {
            const qsizetype branco = resto.left(60).lastIndexOf(QLatin1Char(' '));
            const qsizetype corte = branco <= 0 ? 60 : branco + 1;
            p.imprime(linha, coluna, Normal, resto.left(corte));
            ++linha;
            resto = resto.mid(corte);
        }
        p.imprime(linha, coluna, Normal, resto);
        // The column advances by the whole entry's length even after it was split, so an entry
        // that needed splitting usually makes the next entry wrap.
        coluna += int(t.size()) + 2;
    }
    return linha;
}

// T8: the capacities from the capacity row; gives the row where they ended.
int imprimeCapacidades(PaginaMatricial& p, const DadosTermos& d, int linha)
{
    // With one fuel, only the first pair is printed, on the capacity row itself, even when its
    // capacity is empty. The description is right-aligned at column 45 and the capacity at column
    // 68.
    if (d.umCombustivel) {
        if (!d.capacidades.isEmpty()) {
            p.imprimeDireita(linha, 45, d.capacidades.first().first);
            p.imprimeDireita(linha, 68, d.capacidades.first().second);
        }
        return linha;
    }
    int coluna = 4;
    for (const auto& [descricao, capacidade] : d.capacidades) {
        if (capacidade.isEmpty()) continue;
        // The description is printed condensed, so it is counted as half its length. Example:
        // "Gasolina" (8) and "15000" (5) at column 4 give 4 + 4 + 5 + 4 = 17, which fits. The
        // capacity is right-aligned at column 14, and the next pair starts at column 16.
        const int h = int(descricao.size()) / 2;
        const int k = int(capacidade.size());
        if (h + coluna + k + 4 > 80) {
            ++linha;
            coluna = 4;
        }
        p.imprime(linha, coluna, Condensado, descricao);
        p.imprimeDireita(linha, h + coluna + k + 1, capacidade);
        coluna += h + k + 3;
    }
    return linha;
}

} // namespace

PaginaMatricial TermoMatricial(const DadosTermos& d, Termo termo, qint64 folha)
{
    const bool abertura = termo == Termo::Abertura;
    const NumeracaoLivro& nl = d.numeracao;
    const DadosPosto& posto = d.posto;
    PaginaMatricial p;
    p.imprime(1, 65, Normal, QStringLiteral("Folha: ") + num(folha));
    p.imprimeCentro(3, 40, Negrito, QStringLiteral("ZERTANDEL (RZT)"));
    p.imprimeCentro(4, 40, Negrito, QString(43, QLatin1Char('=')));
    p.imprimeCentro(
        6, 40, Normal,
        QStringLiteral("(Portaria No. 26, de 13/11/92 do Departamento Nacional de Combustiveis)"));
    p.imprimeCentro(9, 40, Normal, QStringLiteral("No. de Ordem: ") + d.ordem);
    p.imprimeCentro(11, 40, Negrito,
                    abertura ? QStringLiteral("T E R M O   D E   A B E R T U R A")
                             : QStringLiteral("T E R M O   D E   E N C E R R A M E N T O"));
    // A rule of dashes under the title, longer for the closing term's longer title.
    p.imprimeCentro(12, 40, Negrito, QString(abertura ? 35 : 41, QLatin1Char('-')));

    // The number of leaves is given both in digits and in words through Extenso.
    p.imprime(15, 8, Normal,
              QStringLiteral("Contem este livro ") + num(nl.TotalFolhas()) + QStringLiteral(" ( ") +
                  Extenso(double(nl.TotalFolhas())) + QStringLiteral(" )"));
    // The opening term covers the first to the last leaf of the numbering, while the closing term
    // prints the pair given by faixaFechamento.
    if (abertura) {
        p.imprime(16, 4, Normal,
                  QStringLiteral("folhas numeradas eletronicamente, do  No. ") + num(nl.PrimeiraFolha()) +
                      QStringLiteral(" ao No. ") + num(nl.UltimaFolha()) +
                      QStringLiteral(" e  servira  para  o"));
    } else {
        const auto [a, b] = nl.faixaFechamento();
        p.imprime(16, 4, Normal,
                  QStringLiteral("folhas numeradas eletronicamente, do  No. ") + num(a) +
                      QStringLiteral("  ao No. ") + num(b) + QStringLiteral(" e  servira  para  o"));
    }
    p.imprime(17, 4, Normal,
              QStringLiteral("lancamento das operacoes estabelecidas do contribuinte abaixo identificado:"));

    // The labels are padded with blanks so the values of each group line up. Eight rows two apart
    // run from row 20 to row 34, leaving row 36 free for the distributor label.
    const std::pair<const char*, const QString*> dados[] = {
        {"Nome        ", &posto.Nome},        {"Endereco    ", &posto.Endereco},
        {"Bairro      ", &posto.Bairro},      {"Cidade      ", &posto.Cidade},
        {"Estado      ", &posto.Estado},      {"Inscricao Estadual  ", &posto.IE},
        {"CNPJ                ", &posto.CGC}, {"Inscricao Municipal (ISS) No.  ", &posto.IM}};
    int linha = 20;
    for (const auto& [rotulo, valor] : dados) {
        p.imprime(linha, 4, Normal, QLatin1String(rotulo) + *valor);
        linha += 2;
    }

    p.imprime(36, 4, Normal, QStringLiteral("Distribuidora com a qual opera  "));
    // Every later row is counted from the row where the distributors ended, so a list that wraps
    // pushes the rest of the term down.
    linha = imprimeDistribuidoras(p, d.distribuidoras);

    p.imprime(linha + 2, 4, Normal, QStringLiteral("Capacidade Nominal de armazenamento : "));
    // The capacities start one row below their label, which sits two rows below the last
    // distributor row.
    linha = imprimeCapacidades(p, d, linha + 3);

    linha += 2;
    p.imprime(linha, 4, Normal, QStringLiteral("Registrado na Junta Comercial sob No.  ") + posto.Junta);
    linha += 3;
    // The date is the opening date for the opening term and the closing date for the closing term,
    // spelled out by DataPorExtenso.
    p.imprimeCentro(linha, 40, Normal,
                    posto.Cidade + QStringLiteral(" , ") +
                        DataPorExtenso(abertura ? d.dataInicial : d.dataFinal));
    const QString assinatura(38, QLatin1Char('_'));
    linha += 4;
    p.imprimeCentro(linha, 40, Normal, assinatura);
    // The pre-increments put the signature line, the taxpayer's name and the CPF on three
    // consecutive rows.
    p.imprimeCentro(++linha, 40, Normal, posto.Contribuinte);
    p.imprimeCentro(++linha, 40, Normal, QStringLiteral("CPF :") + posto.CPF);
    // The accountant's signature block is printed only when an accountant name is set. It goes
    // three rows below the taxpayer's CPF.
    if (!posto.Contabilista.isEmpty()) {
        linha += 3;
        p.imprimeCentro(linha, 40, Normal, assinatura);
        p.imprimeCentro(++linha, 40, Normal, posto.Contabilista);
        p.imprimeCentro(++linha, 40, Normal, QStringLiteral("CRC :") + posto.CRC);
    }
    return p;
}

// Greedy word wrap. Runs of blanks collapse to one, and blank or empty input gives an empty list.
// A word longer than largura is cut into largura-sized pieces, and its tail starts the next line.
// Example with width 10: "abc defgh ijklmnopqrstu" gives "abc defgh", "ijklmnopqr" and "stu".
QStringList QuebraLinha(const QString& linha, int largura)
{
    QStringList pedacos;
    QString atual;
    for (QString palavra : linha.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() <= largura) {
            atual += QLatin1Char(' ') + palavra;
            continue;
        }
        if (!atual.isEmpty()) pedacos << atual;
        while (palavra.size() > largura) {
            pedacos << palavra.left(largura);
            palavra = palavra.mid(largura);
        }
        atual = palavra;
    }
    if (!atual.isEmpty()) pedacos << atual;
    return pedacos;
}

QStringList LinhasPreco(const RegistroLivro& r, const ConfigImpressao& config)
{
    const LinhaMovimento& m = r.movimento;
    // A missing price counts as zero, both in the text and in the products below.
    const Currency precoA = m.precoA.value_or(Currency());
    const Currency precoB = m.precoB.value_or(Currency());
    QStringList linhas;
    if (config.impPrecoComb) {
        linhas << QStringLiteral("Vr. Combustível Vista ") + TextoPreco(precoA);
        // The cash price line is always printed when the switch is on, but the credit price line
        // only when that price is above zero. Sales at credit likewise print only when their
        // volume is above zero.
        if (precoB > Currency()) linhas << QStringLiteral("Vr. Combustível Prazo ") + TextoPreco(precoB);
    }
    if (config.impVendasPrecoComb) {
        const double vista = r.vendasVista.value_or(0);
        const double prazo = r.vendasPrazo.value_or(0);
        linhas << QStringLiteral("Vr. Vendas Vista ") + TextoCampo(r.vendasVista) + QStringLiteral("L * ") +
                      TextoPreco(precoA) + QStringLiteral(" = ") +
                      TextoValorVendas(precoA.toDouble() * vista);
        if (prazo > 0)
            linhas << QStringLiteral("Vr. Vendas Prazo ") + TextoCampo(r.vendasPrazo) +
                          QStringLiteral("L * ") + TextoPreco(precoB) + QStringLiteral(" = ") +
                          TextoValorVendas(precoB.toDouble() * prazo);
    }
    // Wrapping can turn these at most four lines into more. The daily page prints only the first
    // four of them.
    QStringList quebradas;
    for (const QString& l : linhas)
        quebradas << QuebraLinha(l, kLarguraLinhasPreco);
    return quebradas;
}

Currency ValorVendasDia(const LinhaMovimento& m)
{
    Currency valor;
    for (int n = 0; n < kBicos; ++n) {
        // Each nozzle's price type chooses the price: 1 is the cash price and 2 the credit price.
        // Any other value, including a missing one read as 0, adds nothing for that nozzle.
        const double tipo = m.vendasPr[std::size_t(n)].value_or(0);
        if (tipo == 1)
            valor += m.precoA.value_or(Currency()) * VendaBico(m, n);
        else if (tipo == 2)
            valor += m.precoB.value_or(Currency()) * VendaBico(m, n);
    }
    return valor;
}

PaginaMatricial LancamentoMatricial(const RegistroLivro& r, const ConfigImpressao& config, qint64 folha)
{
    const LinhaMovimento& m = r.movimento;
    // Sums a row of nullable volumes, with absent entries counted as zero.
    const auto soma = [](const auto& valores) {
        double s = 0;
        for (const Nulavel& v : valores)
            s += v.value_or(0);
        return s;
    };
    // Each day's figures come from here: A is the opening stock of all tanks, Rc the volume
    // received and S the volume sold by all nozzles.
    const double A = soma(m.tanqueA);
    const double Rc = soma(m.volRec);
    double S = 0;
    for (int n = 0; n < kBicos; ++n)
        S += VendaBico(m, n);
    // Fuel code 7 switches the volume headings from litres to cubic metres. The arithmetic does
    // not change.
    const bool gnv = m.combustivel == 7;
    // The horizontal rule spans columns 1 to 80. vazia49 is an empty row of the lower half, with
    // the bar that splits its two boxes.
    const QString regua = QLatin1Char('|') + QString(78, QLatin1Char('-')) + QLatin1Char('|');
    const QString vazia49 =
        QStringLiteral("|                                     |                                        |");

    PaginaMatricial p;
    p.imprime(1, 65, Normal, QStringLiteral("Folha: ") + num(folha));
    p.imprimeCentro(3, 40, Negrito, QStringLiteral("ZERTANDEL (RZT)"));
    p.imprime(4, 1, Normal, regua);
    p.imprime(
        5, 1, Normal,
        QStringLiteral("|1| Produto:                                              |2| Data:            |"));
    // A description of 45 characters or more is printed condensed so it stays between column 14
    // and the date box.
    p.imprime(5, 14, r.descrCombustivel.size() < 45 ? Normal : Condensado, r.descrCombustivel);
    p.imprime(5, 69, Normal, m.data.toString(QStringLiteral("dd/MM/yyyy")));
    p.imprime(6, 1, Normal, regua);
    p.imprime(7, 1, Normal, QStringLiteral("|3|"));
    p.imprime(7, 4, Negrito, QStringLiteral("Estoque de Abertura (Medicao fisica no inicio do dia)"));
    p.imprime(7, 80, Normal, QStringLiteral("|"));
    p.imprime(8, 1, Normal, regua);
    p.imprime(
        9, 1, Normal,
        QStringLiteral("|         |         |         |         |         |         |3.1| Est. Abert.  |"));
    // Each tank label starts just after the bar of its 10-column box: column 2, 12, 22 and so on.
    for (int i = 1; i <= kTanques; ++i)
        p.imprime(9, 10 * i - 8, Normal, QStringLiteral("Tanque ") + BrancoSeZero(m.tq[std::size_t(i - 1)]));
    p.imprime(
        10, 1, Normal,
        QStringLiteral("+---------+---------+---------+---------+---------+---------+------------------+"));
    p.imprime(
        11, 1, Normal,
        QStringLiteral("|         |         |         |         |         |         |                  |"));
    for (int i = 1; i <= kTanques; ++i)
        p.imprimeDireita(11, 10 * i + 1, BrancoSeZero(m.tanqueA[std::size_t(i - 1)]));
    p.imprimeDireita(11, 78, FormataInteiro(A));
    p.imprime(12, 1, Normal, regua);

    p.imprime(13, 1, Normal, QStringLiteral("|4|"));
    p.imprime(13, 5, Negrito,
              gnv ? QStringLiteral("Volume Recebido no dia (em m3)")
                  : QStringLiteral("Volume Recebido no dia (em litros)"));
    p.imprime(13, 41, Normal, QStringLiteral("|4.1| Nr. TQ Descarga |4.2| Vol. Receb.|"));
    p.imprime(
        14, 1, Normal,
        QStringLiteral("|---------------------------------------|---------------------|----------------|"));
    for (int j = 1; j <= kNotas; ++j) {
        const int linha = 14 + j;
        p.imprime(linha, 1, Normal,
                  QStringLiteral(
                      "|                                       |                     |                |"));
        if (!r.nf[std::size_t(j - 1)].isEmpty())
            p.imprime(linha, 3, Normal, QStringLiteral("NOTA FISCAL -> ") + r.nf[std::size_t(j - 1)]);
        p.imprimeDireita(linha, 62, BrancoSeZero(m.tanqRec[std::size_t(j - 1)]));
        p.imprimeDireita(linha, 79, BrancoSeZero(m.volRec[std::size_t(j - 1)]));
    }
    p.imprime(19, 1, Normal, regua);
    p.imprime(
        20, 1, Normal,
        QStringLiteral("|                                       |4.3| Vl.Recebido     |                |"));
    p.imprimeDireita(20, 79, FormataInteiro(Rc));

    p.imprime(21, 1, Normal, QStringLiteral("|5|"));
    p.imprime(21, 5, Negrito,
              gnv ? QStringLiteral("Volume Vendido no dia (em m3)")
                  : QStringLiteral("Volume Vendido no dia (em litros)"));
    p.imprime(21, 41, Normal, QStringLiteral("|4.4| Vl.Disp(3.1+4.3)|                |"));
    // The available stock is the opening stock plus the volume received.
    p.imprimeDireita(21, 79, FormataInteiro(A + Rc));
    p.imprime(22, 1, Normal, regua);
    p.imprime(
        23, 1, Normal,
        QStringLiteral("|5.1|TQ    |5.2|Bico  |5.3|+Fecham.|5.4|-Abertura|5.5|-Afericoes|5.6|=Vend.Bico|"));
    p.imprime(
        24, 1, Normal,
        QStringLiteral("|----------|----------|------------|-------------|--------------|--------------|"));
    for (int n = 1; n <= kBicos; ++n) {
        const std::size_t i = std::size_t(n - 1);
        const int linha = 24 + n;
        p.imprime(linha, 1, Normal,
                  QStringLiteral(
                      "|          |          |            |             |              |              |"));
        p.imprime(linha, 5, Normal, BrancoSeZero(m.vendasTQ[i]));
        p.imprime(linha, 16, Normal, BrancoSeZero(r.vendasBQ[i]));
        p.imprimeDireita(linha, 35, BrancoSeZero(m.fechamento[i]));
        p.imprimeDireita(linha, 49, BrancoSeZero(m.abertura[i]));
        p.imprimeDireita(linha, 64, BrancoSeZero(m.afericoes[i]));
        p.imprimeDireita(linha, 79, ZeroEmBranco(FormataInteiro(VendaBico(m, n - 1))));
    }
    p.imprime(34, 1, Normal, regua);
    p.imprime(
        35, 1, Normal,
        QStringLiteral("|10| Valor das Vendas                 |5.7| Vendas no dia       :              |"));
    p.imprimeDireita(35, 79, FormataInteiro(S));
    p.imprime(
        36, 1, Normal,
        QStringLiteral("|--+                                  |----------------------------------------|"));
    p.imprime(
        37, 1, Normal,
        QStringLiteral("|----+  Vendas do dia                 |6| Est.Escrit. (4.4-5.7) :              |"));
    // The book stock is the available stock minus the sales. Example: 1000 + 5000 − 4000 = 2000.
    p.imprimeDireita(37, 79, FormataInteiro(A + Rc - S));
    p.imprime(
        38, 1, Normal,
        QStringLiteral("|10.1| 5.7 * Preco      :             |----------------------------------------|"));
    p.imprimeDireita(38, 38, FormataDuasCasas(ValorVendasDia(m)));
    p.imprime(
        39, 1, Normal,
        QStringLiteral("|-------------------------------------|7| Est. Fechamento (9.1) :              |"));
    p.imprimeDireita(39, 79, TextoCampo(r.totalFechamento));
    p.imprime(
        40, 1, Normal,
        QStringLiteral("|----+ Valor acumulado                |----------------------------------------|"));
    p.imprime(
        41, 1, Normal,
        QStringLiteral("|10.2|     no mes       :             |8| -Perdas + Sobras (*)  :              |"));
    p.imprimeDireita(41, 38, TextoCampo(m.valorAcumulado));
    // Loss or gain is the measured closing stock minus the book stock, with a missing closing
    // total taken as 0. Example: a closing of 1990 against a book stock of 2000 prints −10, the
    // negative case the footnote on row 60 warns about.
    p.imprimeDireita(41, 79, TextoGeral(semResiduo(r.totalFechamento.value_or(0) - (A + Rc - S))));
    p.imprime(
        42, 1, Normal,
        QStringLiteral("|-------------------------------------|----------------------------------------|"));
    p.imprime(
        43, 1, Normal,
        QStringLiteral("|11| Para uso do Revendedor           |12| Destinado a fiscalizacao            |"));
    p.imprime(
        44, 1, Normal,
        QStringLiteral("|--+                                  |--+                                     |"));
    p.imprime(
        45, 1, Normal,
        QStringLiteral("|                                     | A.N.P.                                 |"));
    p.imprime(
        46, 1, Normal,
        QStringLiteral("|-------------------------------------|                                        |"));
    p.imprime(
        47, 1, Normal,
        QStringLiteral("|13| Observacoes                      |                                        |"));
    p.imprime(
        48, 1, Normal,
        QStringLiteral("|--+                                  |                                        |"));

    // QStringList::value returns an empty string past the end, so missing price lines leave their
    // rows blank.
    const QStringList precos = LinhasPreco(r, config);
    p.imprime(49, 1, Normal, vazia49);
    p.imprime(49, 3, Normal, precos.value(0));
    p.imprime(
        50, 1, Normal,
        QStringLiteral("|                                     |----------------------------------------|"));
    p.imprime(50, 3, Normal, precos.value(1));
    p.imprime(
        51, 1, Normal,
        QStringLiteral("|                                     | Outros Orgaos Fiscais                  |"));
    p.imprime(51, 3, Normal, precos.value(2));
    p.imprime(52, 1, Normal, vazia49);
    // The observations fill three rows of 35 characters: characters 0–34, 35–69 and 70–104. Text
    // beyond that is not printed. The fourth price line is shown only when there are no
    // observations.
    p.imprime(52, 3, Normal, r.observacoes.isEmpty() ? precos.value(3) : r.observacoes.mid(0, 35));
    p.imprime(53, 1, Normal, vazia49);
    p.imprime(53, 3, Normal, r.observacoes.mid(35, 35));
    p.imprime(54, 1, Normal, vazia49);
    p.imprime(54, 3, Normal, r.observacoes.mid(70, 35));

    p.imprime(55, 1, Normal, regua);
    p.imprime(
        56, 1, Normal,
        QStringLiteral("|       |         |         |         |         |         |        |  Total    |"));
    // The closing tank labels start at column 10, 20 and so on, one column further right than the
    // opening labels, to match this row's narrower first box.
    for (int i = 1; i <= kTanques; ++i)
        p.imprime(56, 10 * i, Normal, QStringLiteral("Tanque ") + BrancoSeZero(m.tq[std::size_t(i - 1)]));
    p.imprime(57, 1, Normal, regua);
    p.imprime(
        58, 1, Normal,
        QStringLiteral("|9|     |         |         |         |         |         |        |           |"));
    p.imprime(58, 4, Condensado, QStringLiteral("Fechamento"));
    // The first five closing boxes end at columns 18, 28, 38, 48 and 58. The sixth box is one
    // column narrower and ends at 67, so it is placed on its own, and the total ends at column 79.
    for (int i = 1; i <= 5; ++i)
        p.imprimeDireita(58, 10 * i + 8, BrancoSeZero(m.tanqueF[std::size_t(i - 1)]));
    p.imprimeDireita(58, 67, BrancoSeZero(m.tanqueF[5]));
    p.imprimeDireita(58, 79, TextoCampo(r.totalFechamento));
    p.imprime(59, 1, Normal, regua);
    p.imprime(
        60, 1, Normal,
        QStringLiteral("|                                                                              |"));
    // The footnote is 97 characters long, more than the 78 columns inside the box, so it is
    // printed condensed.
    p.imprime(60, 2, Condensado,
              QStringLiteral(
                  "(*) ATENCAO: SE O RESULTADO FOR NEGATIVO PODE ESTAR HAVENDO VAZAMENTO DE PROD. P/ O MEIO "
                  "AMBIENTE"));
    p.imprime(61, 1, Normal, regua);
    return p;
}

} // namespace rzt
