/*
 * Turns the filled fields of the station search into a query on RZT and opens it in a dataset.
 * Each criterion pairs a form field, by index, with the RZT column it filters and the test to
 * apply. MontaPesquisaPostos walks the values in that order and yields SQL lines plus named
 * parameters, or an error text. AbrePesquisa then loads both into the dataset. The result columns
 * follow an order of their own.
 */
#include "stations/PesquisaPostos.h"

#include "sql/Dataset.h"

#include <QRegularExpression>

namespace rzt {

const std::array<CriterioPesquisa, kTotalCriterios>& CriteriosPesqPostos()
{
    using T = TesteCriterio;
    // Index i matches index i of the values given to MontaPesquisaPostos; CNPJ filters column CGC
    // and Responsável filters Contribuinte.
    static const std::array<CriterioPesquisa, kTotalCriterios> criterios = {{
        {QStringLiteral("Código"), QStringLiteral("Codigo"), T::Codigo},
        {QStringLiteral("Nome"), QStringLiteral("Nome"), T::ComecaCom},
        {QStringLiteral("Endereço"), QStringLiteral("Endereco"), T::ComecaCom},
        {QStringLiteral("Bairro"), QStringLiteral("Bairro"), T::ComecaCom},
        {QStringLiteral("Cidade"), QStringLiteral("Cidade"), T::ComecaCom},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), T::Igual},
        {QStringLiteral("CEP"), QStringLiteral("CEP"), T::ComecaCom},
        {QStringLiteral("Telefone"), QStringLiteral("Telefone"), T::ComecaCom},
        {QStringLiteral("CNPJ"), QStringLiteral("CGC"), T::ComecaCom},
        {QStringLiteral("Insc. Estadual"), QStringLiteral("IE"), T::ComecaCom},
        {QStringLiteral("Insc. Mun."), QStringLiteral("IM"), T::ComecaCom},
        {QStringLiteral("Junta Comercial"), QStringLiteral("Junta"), T::ComecaCom},
        {QStringLiteral("Responsável"), QStringLiteral("Contribuinte"), T::ComecaCom},
        {QStringLiteral("CPF"), QStringLiteral("CPF"), T::ComecaCom},
        {QStringLiteral("Contabilista"), QStringLiteral("Contabilista"), T::ComecaCom},
        {QStringLiteral("CRC"), QStringLiteral("CRC"), T::ComecaCom},
    }};
    return criterios;
}

const std::array<ColunaResultado, 16>& ColunasPesqPostos()
{
    static const std::array<ColunaResultado, 16> colunas = {{
        {QStringLiteral("Código"), QStringLiteral("Codigo")},
        {QStringLiteral("Nome"), QStringLiteral("Nome")},
        {QStringLiteral("Endereço"), QStringLiteral("Endereco")},
        {QStringLiteral("Bairro"), QStringLiteral("Bairro")},
        {QStringLiteral("Cep"), QStringLiteral("Cep")},
        {QStringLiteral("Telefone"), QStringLiteral("Telefone")},
        {QStringLiteral("CNPJ"), QStringLiteral("CGC")},
        {QStringLiteral("Cidade"), QStringLiteral("Cidade")},
        {QStringLiteral("Insc. Est."), QStringLiteral("IE")},
        {QStringLiteral("Insc. Mun."), QStringLiteral("IM")},
        {QStringLiteral("Junta"), QStringLiteral("Junta")},
        {QStringLiteral("UF"), QStringLiteral("Estado")},
        {QStringLiteral("Responsável"), QStringLiteral("Contribuinte")},
        {QStringLiteral("CRC"), QStringLiteral("CRC")},
        {QStringLiteral("Contabilista"), QStringLiteral("Contabilista")},
        {QStringLiteral("CPF"), QStringLiteral("CPF")},
    }};
    return colunas;
}

PesquisaPostos MontaPesquisaPostos(const QStringList& valores)
{
    PesquisaPostos p;
    // This first condition lets every criterion be appended as an AND line, with no special case
    // for the first.
    p.linhas << QStringLiteral("SELECT * FROM RZT") << QStringLiteral("WHERE Codigo IS NOT NULL");
    const auto& criterios = CriteriosPesqPostos();
    for (int i = 0; i < kTotalCriterios; ++i) {
        // QStringList::value returns empty text past the end, so a short list leaves the trailing
        // criteria unused.
        const QString valor = valores.value(i);
        if (valor.isEmpty()) continue;
        const CriterioPesquisa& c = criterios[i];
        switch (c.teste) {
        case TesteCriterio::Codigo: {
            // Eighteen digits always fit a qint64, whose maximum has 19 digits, so toLongLong
            // cannot overflow. Surrounding spaces are trimmed, so " 42 " becomes 42.
            static const QRegularExpression inteiro(QStringLiteral("^\\s*\\d{1,18}\\s*$"));
            if (!inteiro.match(valor).hasMatch()) {
                // An invalid code discards what was built and stops, so later criteria are not
                // read and AbrePesquisa refuses the search.
                p.linhas.clear();
                p.parametros.clear();
                p.erro = QStringLiteral("Código inválido: \"%1\". Informe o código do posto só com números.")
                             .arg(valor);
                return p;
            }
            p.linhas << QStringLiteral("AND Codigo = :Codigo");
            p.parametros.insert(c.coluna, valor.trimmed().toLongLong());
            break;
        }
        case TesteCriterio::Igual:
            // Both %1 take the column name, giving "AND Estado = :Estado".
            p.linhas << QStringLiteral("AND %1 = :%1").arg(c.coluna);
            p.parametros.insert(c.coluna, valor);
            break;
        case TesteCriterio::ComecaCom:
            p.linhas << QStringLiteral("AND %1 Like :%1").arg(c.coluna);
            // The value "Posto" in Nome gives "AND Nome Like :Nome" with Nome bound to "Posto%".
            p.parametros.insert(c.coluna, valor + QLatin1Char('%'));
            break;
        }
    }
    p.linhas << QStringLiteral("ORDER BY Nome");
    return p;
}

bool AbrePesquisa(sql::Dataset& qrPesq, const PesquisaPostos& pesquisa)
{
    // Closing precedes the error check, so a refused search leaves the dataset closed instead of
    // showing the previous results.
    qrPesq.close();
    if (!pesquisa.erro.isEmpty()) return false;
    // Clearing first keeps the previous search's lines and parameters from accumulating.
    qrPesq.clearSql();
    qrPesq.clearParams();
    for (const QString& linha : pesquisa.linhas)
        qrPesq.addSql(linha);
    for (auto it = pesquisa.parametros.cbegin(); it != pesquisa.parametros.cend(); ++it)
        qrPesq.setParam(it.key(), it.value());
    qrPesq.open();
    return true;
}

} // namespace rzt
