#pragma once

// The tables of an Access (Jet) file as the import reads them: each column
// with its Access type and width, the key, and the rows. The file itself is
// read by ArquivoAccess; tests hand the import tables of their own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <stdexcept>

namespace rzt::importing {

// Why an import did not happen, in Portuguese for the user (what() is UTF-8).
class ErroImportacao : public std::runtime_error
{
public:
    explicit ErroImportacao(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromUtf8(what()); }
};

// Column types of a Jet file, with the codes the file gives them.
enum class TipoAccess {
    SimNao = 0x01, // Yes/No
    Byte = 0x02,
    Inteiro = 0x03, // 16 bits
    Longo = 0x04,   // 32 bits; also the numeração automática
    Moeda = 0x05,
    Simples = 0x06, // single-precision float
    Duplo = 0x07,
    DataHora = 0x08,
    Binario = 0x09,
    Texto = 0x0a,
    Ole = 0x0b,
    Memorando = 0x0c,
    Replicacao = 0x0f, // replication ID (GUID)
    Decimal = 0x10,
};

struct ColunaAccess
{
    QString nome;
    TipoAccess tipo = TipoAccess::Texto;
    int largura = 0;   // characters of a Texto column
    bool fixo = false; // a Texto of fixed length (Access pads it with blanks)
    bool numeracaoAutomatica = false;
};

struct TabelaAccess
{
    QString nome;
    QList<ColunaAccess> colunas;
    QStringList chave; // columns of the primary key, in order
    qint64 linhas = 0; // as the file counts them
};

// Values of a row, in the order of the table's columns: a null QVariant for
// an empty field; bool (SimNao); qint64 (Byte, Inteiro, Longo); rzt::Currency
// (Moeda); double (Simples, Duplo, Decimal); QDate, or QDateTime when there
// is a time (DataHora); QString (Texto, Memorando, Replicacao). Binario and
// Ole fields are not read: null.
using LinhaAccess = QVariantList;

class FonteAccess
{
public:
    virtual ~FonteAccess() = default;
    // The user tables of the file (not the system ones), in the file's order.
    virtual QList<TabelaAccess> tabelas() = 0;
    // Hands every row of `tabela` to `linha`, which gives false to stop.
    virtual void leLinhas(const TabelaAccess& tabela,
                          const std::function<bool(const LinhaAccess&)>& linha) = 0;
};

} // namespace rzt::importing
