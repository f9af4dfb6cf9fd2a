/*
 * Reads an Access file through the mdbtools library. The constructor checks the file's header
 * bytes, opens it and loads its table catalog into the handle kept in Dados. Every later call uses
 * that handle. tabelas() describes each user table: its columns, text widths, autonumber flags and
 * primary key. leLinhas walks the rows of one table and passes each one to a callback until the
 * callback returns false. Each call reads a fresh table definition through Tabela, which frees it
 * on exit. Fields are decoded here from the bytes of the library's page buffer. All failures leave
 * as ErroImportacao.
 */
#include "importing/ArquivoAccess.h"

#include "core/Currency.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <mdbtools.h>

namespace rzt::importing {

namespace {

// Long enough for a memo of 65,535 characters in UTF-8; a text that fills it
// was cut by the library.
constexpr size_t kTextoMaximo = 256 * 1024;
// The offset of a row inside its page, without the flags of its top bits.
constexpr int kMascaraDeDeslocamento = 0x1fff;

QString semArquivo(const QString& caminho)
{
    return QStringLiteral("O arquivo %1 não é um banco de dados do Access.").arg(caminho);
}

template <typename T> T le(const unsigned char* p)
{
    return qFromLittleEndian<T>(p);
}

// Days since 30/12/1899; the fraction is the time of day, also for the days
// before it (-1.25 is 29/12/1899 06:00).
QVariant dataHora(double valor)
{
    // Days are truncated toward zero and the time is taken from the absolute fraction. For -1.25
    // that gives dias -1 and 0.25 × 86400 = 21600 seconds.
    const double dias = std::trunc(valor);
    qint64 segundos = std::llround(std::fabs(valor - dias) * 86400.0);
    QDate data = QDate(1899, 12, 30).addDays(qint64(dias));
    // Rounding can reach a whole day: 0.9999999 × 86400 rounds to 86400, which becomes midnight of
    // the next day.
    if (segundos >= 86400) {
        data = data.addDays(1);
        segundos -= 86400;
    }
    // A value with no time of day returns a QDate, so date-only columns stay dates.
    if (segundos == 0) return data;
    return QDateTime(data, QTime(0, 0).addSecs(int(segundos)));
}

// The float as the shortest decimal that reads back as it, so that 0.05 in
// a single-precision column becomes 0.05 and not 0.0500000007.
double simples(float f)
{
    char texto[32];
    // With no format given, to_chars writes the shortest text that reads back as the same float.
    const auto r = std::to_chars(texto, texto + sizeof texto, f);
    // The double starts at the float's own value, because from_chars leaves its target unchanged
    // if parsing fails.
    double d = f;
    std::from_chars(texto, r.ptr, d);
    return d;
}

QString textoDaBiblioteca(char* texto, const QString& coluna)
{
    const size_t tamanho = std::strlen(texto);
    const QString valor = QString::fromUtf8(texto, qsizetype(tamanho));
    g_free(texto);
    // mdb_set_bind_size gave the library a buffer of kTextoMaximo bytes. A text of kTextoMaximo -
    // 1 bytes filled it and may be cut. The library's string is freed before the check, so it is
    // released on the throwing path too.
    if (tamanho + 1 >= kTextoMaximo)
        throw ErroImportacao(
            QStringLiteral("O texto do campo %1 é longo demais para ser importado.").arg(coluna));
    return valor;
}

} // namespace

struct ArquivoAccess::Dados
{
    MdbHandle* mdb = nullptr;
    QString caminho;
};

bool ArquivoAccess::pareceAccess(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The file must be at least 20 bytes long and carry one of the two engine signatures at byte
    // 4.
    const QByteArray inicio = f.read(20);
    return inicio.size() == 20 &&
           (inicio.mid(4, 15) == "Standard Jet DB" || inicio.mid(4, 15) == "Standard ACE DB");
}

ArquivoAccess::ArquivoAccess(const QString& caminho) : d(std::make_unique<Dados>())
{
    d->caminho = caminho;
    const QFileInfo info(caminho);
    // The checks run from the cheapest to the costliest: existence, permission, header, and only
    // then the library's open.
    if (!info.exists() || !info.isFile())
        throw ErroImportacao(QStringLiteral("Arquivo não encontrado: %1").arg(caminho));
    if (!info.isReadable())
        throw ErroImportacao(QStringLiteral("Sem permissão para ler o arquivo %1.").arg(caminho));
    if (!pareceAccess(caminho)) throw ErroImportacao(semArquivo(caminho));
    d->mdb = mdb_open(QFile::encodeName(caminho).constData(), MDB_NOFLAGS);
    if (!d->mdb) throw ErroImportacao(semArquivo(caminho));
    // This must come before any row is read, so that text fields get the large buffer that
    // textoDaBiblioteca measures against.
    mdb_set_bind_size(d->mdb, kTextoMaximo);
    if (!mdb_read_catalog(d->mdb, MDB_TABLE)) {
        // A constructor that throws never runs the destructor, so the handle is closed here
        // explicitly.
        mdb_close(d->mdb);
        d->mdb = nullptr;
        throw ErroImportacao(
            QStringLiteral("Não foi possível ler a lista de tabelas do arquivo %1 (arquivo danificado?).")
                .arg(caminho));
    }
}

ArquivoAccess::~ArquivoAccess()
{
    if (d->mdb) mdb_close(d->mdb);
}

QString ArquivoAccess::formato() const
{
    // Any version other than Jet 3 or Jet 4 is reported as Access 2007 or later.
    switch (d->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return QStringLiteral("Jet 3");
    case MDB_VER_JET4:
        return QStringLiteral("Jet 4");
    default:
        return QStringLiteral("Access 2007 ou posterior");
    }
}

namespace {

// Owns one table definition. Columns and indexes are read only when mdb_read_table succeeded;
// otherwise def stays null and callers must check it. Copying is deleted so the definition is
// freed exactly once.
struct Tabela
{
    MdbTableDef* def = nullptr;
    explicit Tabela(MdbCatalogEntry* entrada) : def(mdb_read_table(entrada))
    {
        if (!def) return;
        mdb_read_columns(def);
        mdb_read_indices(def);
    }
    ~Tabela()
    {
        if (def) mdb_free_tabledef(def);
    }
    Tabela(const Tabela&) = delete;
    Tabela& operator=(const Tabela&) = delete;
};

// Looks for a user table whose name matches exactly, case included. Gives null when there is none.
MdbCatalogEntry* entradaDe(MdbHandle* mdb, const QString& nome)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e) &&
            QString::fromUtf8(e->object_name) == nome)
            return e;
    }
    return nullptr;
}

TabelaAccess descreve(MdbTableDef* t, bool jet3)
{
    TabelaAccess tabela;
    tabela.nome = QString::fromUtf8(t->name);
    tabela.linhas = t->num_rows;
    for (unsigned i = 0; i < t->num_cols; ++i) {
        const auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        ColunaAccess coluna;
        coluna.nome = QString::fromUtf8(c->name);
        coluna.tipo = TipoAccess(c->col_type);
        // Jet 4 keeps text as UCS-2: two bytes per character.
        if (coluna.tipo == TipoAccess::Texto) {
            // For example, a Jet 4 text column of 100 bytes has a width of 50 characters.
            coluna.largura = jet3 ? c->col_size : c->col_size / 2;
            coluna.fixo = c->is_fixed;
        }
        coluna.numeracaoAutomatica = c->is_long_auto;
        tabela.colunas << coluna;
    }
    // A table without indexes may have a null list, which this test guards.
    for (unsigned i = 0; t->indices && i < t->num_idxs; ++i) {
        const auto* ix = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
        if (ix->index_type != 1) continue; // the primary key
        for (unsigned k = 0; k < ix->num_keys; ++k) {
            // Key column numbers start at 1; a number outside the column list is skipped.
            const int coluna = ix->key_col_num[k] - 1;
            if (coluna >= 0 && coluna < tabela.colunas.size()) tabela.chave << tabela.colunas[coluna].nome;
        }
    }
    return tabela;
}

} // namespace

QList<TabelaAccess> ArquivoAccess::tabelas()
{
    QList<TabelaAccess> lista;
    const bool jet3 = d->mdb->f->jet_version == MDB_VER_JET3;
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
        // The definition only lives for this iteration, because Tabela frees it when the loop
        // moves on.
        Tabela t(e);
        if (!t.def)
            throw ErroImportacao(QStringLiteral("Não foi possível ler a tabela %1 do arquivo %2.")
                                     .arg(QString::fromUtf8(e->object_name), d->caminho));
        lista << descreve(t.def, jet3);
    }
    return lista;
}

void ArquivoAccess::leLinhas(const TabelaAccess& tabela, const std::function<bool(const LinhaAccess&)>& linha)
{
    MdbCatalogEntry* entrada = entradaDe(d->mdb, tabela.nome);
    if (!entrada) throw ErroImportacao(QStringLiteral("A tabela %1 não existe no arquivo.").arg(tabela.nome));
    Tabela t(entrada);
    if (!t.def)
        throw ErroImportacao(
            QStringLiteral("Não foi possível ler a tabela %1 do arquivo %2.").arg(tabela.nome, d->caminho));
    MdbHandle* mdb = d->mdb;
    const int colunas = int(t.def->num_cols);
    // At least one slot is allocated, so data() is valid even for a table with no columns.
    std::vector<MdbField> campos(size_t(std::max(colunas, 1)));
    LinhaAccess valores(colunas);

    // Rewinding makes every call start from the first row.
    mdb_rewind_table(t.def);
    while (mdb_fetch_row(t.def)) {
        // The library has found the row on the page it holds; its fields
        // are cracked again here to tell an empty text from a null one and
        // to read numbers and dates from their bytes.
        int inicio = 0;
        size_t tamanho = 0;
        // The row just fetched is cur_row minus one. Its offset and size within the current page
        // come back through inicio and tamanho.
        if (mdb_find_row(mdb, int(t.def->cur_row) - 1, &inicio, &tamanho) != 0)
            throw ErroImportacao(QStringLiteral("Linha ilegível na tabela %1.").arg(tabela.nome));
        inicio &= kMascaraDeDeslocamento;
        const int lidos = mdb_crack_row(t.def, inicio, tamanho, campos.data());
        if (lidos < 0) throw ErroImportacao(QStringLiteral("Linha ilegível na tabela %1.").arg(tabela.nome));

        // The same row object is reused for every row. Clearing it leaves columns the crack did
        // not report as null, and the callback must copy anything it wants to keep.
        valores.fill(QVariant());
        for (int i = 0; i < std::min(lidos, colunas); ++i) {
            const MdbField& f = campos[size_t(i)];
            // Fields whose column number falls outside the definition are ignored.
            if (f.colnum < 0 || f.colnum >= colunas) continue;
            const auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, f.colnum));
            const auto tipo = TipoAccess(c->col_type);
            const QString& nome = tabela.colunas.value(f.colnum).nome;
            QVariant& v = valores[f.colnum];
            if (tipo == TipoAccess::SimNao) {
                v = !f.is_null; // a Yes/No is its bit in the row's null mask
                continue;
            }
            if (f.is_null) continue;
            // Before any fixed-width read, exige checks that the field holds enough bytes and that
            // the read stays inside pg_buf.
            const unsigned char* p = mdb->pg_buf + f.start;
            const auto exige = [&](int bytes) {
                if (f.siz < bytes || f.start + bytes > int(sizeof mdb->pg_buf))
                    throw ErroImportacao(
                        QStringLiteral("Valor ilegível no campo %1 da tabela %2.").arg(nome, tabela.nome));
            };
            switch (tipo) {
            case TipoAccess::Byte:
                exige(1);
                v = qint64(p[0]);
                break;
            case TipoAccess::Inteiro:
                exige(2);
                v = qint64(le<qint16>(p));
                break;
            case TipoAccess::Longo:
                exige(4);
                v = qint64(le<qint32>(p));
                break;
            case TipoAccess::Moeda:
                exige(8);
                v = QVariant::fromValue(Currency::fromRaw(le<qint64>(p)));
                break;
            case TipoAccess::Simples: {
                exige(4);
                const quint32 bits = le<quint32>(p);
                float valor;
                std::memcpy(&valor, &bits, sizeof valor);
                v = simples(valor);
                break;
            }
            case TipoAccess::Duplo:
            case TipoAccess::DataHora: {
                exige(8);
                const quint64 bits = le<quint64>(p);
                double valor;
                std::memcpy(&valor, &bits, sizeof valor);
                v = tipo == TipoAccess::Duplo ? QVariant(valor) : dataHora(valor);
                break;
            }
            case TipoAccess::Decimal: {
                char* texto = mdb_numeric_to_string(mdb, f.start, c->col_scale, c->col_prec);
                v = QByteArray(texto).toDouble();
                g_free(texto);
                break;
            }
            case TipoAccess::Texto:
            case TipoAccess::Memorando:
            case TipoAccess::Replicacao: {
                QString texto =
                    textoDaBiblioteca(mdb_col_to_string(mdb, mdb->pg_buf, f.start, c->col_type, f.siz), nome);
                // the blanks that fill a fixed-length text are not the user's
                if (tipo == TipoAccess::Texto && c->is_fixed)
                    while (texto.endsWith(QLatin1Char(' ')))
                        texto.chop(1);
                v = texto;
                break;
            }
            default:
                break; // binary and OLE objects are not read
            }
        }
        // Returning stops the walk early, and Tabela frees the definition on the way out.
        if (!linha(valores)) return;
    }
}

} // namespace rzt::importing
