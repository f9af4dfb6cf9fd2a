/*
 * Separates the station register's rules from its window. It covers the fixed list of states and
 * the fuel grid's titles and widths. It also maps grid rows to fuels and reads and writes the
 * grid's 32 cells against the dataset's current row. Rows 1 to 16 map to fuels through
 * kOrdemGradePostos, and each fuel names the capacity and distributor columns its row edits.
 */
#include "stations/CadastroPostos.h"

#include "data/DataModule.h"
#include "core/Digitos.h"
#include "core/Documentos.h"
#include "sql/Dataset.h"

#include <stdexcept>

namespace rzt {

const QStringList& EstadosBrasileiros()
{
    static const QStringList estados = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return estados;
}

QStringList TitulosGrade()
{
    return {QStringLiteral("Combustível"), QStringLiteral("Capacid."), QStringLiteral("Distribuidor")};
}

std::array<int, kColunasGrade> LargurasGrade(const QString& estado)
{
    // Both layouts add up to 562 pixels (327+55+180 and 220+55+287), so GO widens the descriptions
    // at the distributor's expense without changing the total.
    if (estado == QLatin1String("GO")) return {327, 55, 180};
    return {220, 55, 287};
}

bool DescricoesAntigas(const QDate& hoje)
{
    // The comparison is inclusive: 1 January 2010 gives true and 2 January 2010 gives false.
    return hoje <= QDate(2010, 1, 1);
}

const Combustivel& CombustivelDaLinha(int linha)
{
    // Row 1 reads kOrdemGradePostos[0] and row 16 reads index 15, while the title row 0 throws.
    if (linha < 1 || linha > kTotalCombustiveis) throw std::out_of_range("linha da grade fora de 1 a 16");
    return *CombustivelPorCodigo(kOrdemGradePostos[linha - 1]);
}

QStringList DescricoesGrade(const TdmPrincipal& dm)
{
    QStringList out;
    for (int codigo : kOrdemGradePostos)
        out << dm.descricao(codigo);
    return out;
}

CelulasGrade LeGrade(const sql::Dataset& postos)
{
    CelulasGrade c;
    for (int i = 0; i < kTotalCombustiveis; ++i) {
        const Combustivel& comb = CombustivelDaLinha(i + 1);
        c.capacidade[i] = postos.value(comb.capacidade).toString();
        c.distribuidor[i] = postos.value(comb.distribuidora).toString();
    }
    return c;
}

namespace {

void confereLargura(sql::Dataset& postos, const QString& coluna, const QString& texto, const QString& oQue,
                    const Combustivel& comb)
{
    // A width of 0 or less skips the check. With width 20 and a 23-character text, the message
    // ends "(há 23)." and names the fuel.
    const int largura = postos.field(coluna).width();
    if (largura > 0 && texto.size() > largura)
        throw sql::DatabaseError(QStringLiteral("%1 de %2 aceita no máximo %3 caracteres (há %4).")
                                     .arg(oQue, comb.descricao)
                                     .arg(largura)
                                     .arg(texto.size()));
}

void grava(sql::Dataset& postos, const QString& coluna, const QString& texto)
{
    sql::Field f = postos.field(coluna);
    // A field is written only when its content differs, so an unchanged cell leaves its field
    // untouched.
    if (texto.isEmpty()) {
        if (!f.isNull()) f.clear();
    } else if (f.isNull() || f.asString() != texto) {
        f.setValue(texto);
    }
}

} // namespace

void GravaGrade(const CelulasGrade& celulas, sql::Dataset& postos)
{
    // Check every cell first, so that a refused grid leaves the row as it was.
    for (int i = 0; i < kTotalCombustiveis; ++i) {
        const Combustivel& comb = CombustivelDaLinha(i + 1);
        confereLargura(postos, comb.capacidade, celulas.capacidade[i], QStringLiteral("A capacidade"), comb);
        confereLargura(postos, comb.distribuidora, celulas.distribuidor[i], QStringLiteral("O distribuidor"),
                       comb);
    }
    for (int i = 0; i < kTotalCombustiveis; ++i) {
        const Combustivel& comb = CombustivelDaLinha(i + 1);
        grava(postos, comb.capacidade, celulas.capacidade[i]);
        grava(postos, comb.distribuidora, celulas.distribuidor[i]);
    }
}

bool CapacidadeDigitavel(const QString& texto)
{
    // Only ASCII 0 to 9 pass, so a sign, separator or space refuses the text. Empty text passes
    // because the loop never runs.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString ChecagemDocumentos::saiCNPJ(const QString& texto)
{
    QString pergunta;
    // The mask's punctuation is stripped before ValidaCNPJ, and an empty edit asks nothing.
    if (!Cancela && Testa && !texto.isEmpty() && !ValidaCNPJ(TiraPontuacao(texto)))
        pergunta = QStringLiteral("CNPJ inválido! Deseja continuar?");
    Testa = !Testa;
    return pergunta;
}

QString ChecagemDocumentos::saiCPF(const QString& textoEdit, const QString& gravado)
{
    QString pergunta;
    // The edit's text only decides emptiness, while the validation runs on the CPF as the row
    // holds it.
    if (!Cancela && Testa && !textoEdit.isEmpty() && !ValidaCPF(gravado))
        pergunta = QStringLiteral("CPF inválido! Deseja continuar?");
    Testa = !Testa;
    return pergunta;
}

} // namespace rzt
