/*
 * Lists and writes to CUPS print queues, with each operation opening its own HTTP connection
 * through conecta. ListaImpressoras reads the destinations and closes its connection, while
 * TrabalhoBruto keeps one connection for its whole life. The TrabalhoBruto constructor checks the
 * queue and its gzip support, creates the job and starts a variable-length Send-Document request.
 * escreve then streams bytes, compressed or not, and termina finishes the stream and reads the
 * answer. cancela, or the destructor for an unfinished job, cancels over a fresh connection.
 * ImprimeEscP ties one job to EscreveEscP.
 */
#include "printing/Impressoras.h"

#include <cups/cups.h>
#include <zlib.h>

#include <array>
#include <utility>

namespace rzt {

namespace {

// A connection of its own to the service (or nullptr).
http_t* conecta(const QString& servidor)
{
    // An empty server defers to libcups's own choice. A leading slash marks a local socket path,
    // which has no port to split off.
    QByteArray host = servidor.isEmpty() ? QByteArray(cupsServer()) : servidor.toUtf8();
    int porta = ippPort();
    if (!host.startsWith('/')) {
        const qsizetype doisPontos = host.lastIndexOf(':');
        // A port is split off only after a colon beyond the first character. Any ']' (a bracketed
        // IPv6 address) disables the split, so inner colons are not read as a port. Example:
        // "printhost:8631" gives host "printhost" and port 8631. A non-numeric suffix leaves both
        // host and port as they were.
        if (doisPontos > 0 && !host.contains(']')) {
            bool ok = false;
            const int p = host.mid(doisPontos + 1).toInt(&ok);
            if (ok) {
                porta = p;
                host.truncate(doisPontos);
            }
        }
    }
    // Opens a blocking connection with a 10000 ms timeout. It returns nullptr on failure, and
    // every caller checks for that.
    return httpConnect2(host.constData(), porta, nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
}

QString ultimoErro()
{
    return QString::fromUtf8(cupsLastErrorString());
}

QByteArray uriDaFila(const QByteArray& fila)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", fila.constData());
    return QByteArray(uri);
}

} // namespace

QList<Impressora> ListaImpressoras(const QString& servidor)
{
    QList<Impressora> lista;
    http_t* http = conecta(servidor);
    if (!http) return lista;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = dests[i];
        // Named instances are skipped, so each queue appears once.
        if (d.instance) continue;
        const char* info = cupsGetOption("printer-info", d.num_options, d.options);
        lista.append(
            {QString::fromUtf8(d.name), info ? QString::fromUtf8(info) : QString(), d.is_default != 0});
    }
    // Frees the destination array and closes the connection before returning. When the service
    // lists nothing, the list is empty.
    cupsFreeDests(n, dests);
    httpClose(http);
    return lista;
}

ModoImpressora ModoDaImpressora(const QString& nome)
{
    static const std::pair<const char*, ModoImpressora> tabela[] = {
        {"GRAFICO", ModoImpressora::Grafico}, {"HP", ModoImpressora::Grafico},
        {"DESKJET", ModoImpressora::Grafico}, {"LASERJET", ModoImpressora::Grafico},
        {"INKJET", ModoImpressora::Grafico},  {"STYLUS", ModoImpressora::Grafico},
        {"EPL", ModoImpressora::Grafico},     {"USB", ModoImpressora::Grafico},
        {"EPSON", ModoImpressora::Epson},     {"GENERICO", ModoImpressora::Epson},
        {"LX-300", ModoImpressora::Epson},    {"LX-810", ModoImpressora::Epson},
        {"FX-2170", ModoImpressora::Epson},   {"FX-1170", ModoImpressora::Epson},
        {"LQ-1170", ModoImpressora::Epson},   {"LQ-2170", ModoImpressora::Epson},
        {"OKIDATA", ModoImpressora::Epson},   {"RIMA", ModoImpressora::Rima},
        {"EMILIA", ModoImpressora::Rima},     {"PCL", ModoImpressora::Pcl},
        {"DARUMA", ModoImpressora::Bobina},   {"SIGTRON", ModoImpressora::Bobina},
        {"SWEDA", ModoImpressora::Bobina},    {"BEMATECH", ModoImpressora::Bobina}};
    // The first table entry found in the name wins, checked in table order rather than name order.
    // Example: "HP USB LX-300" yields Grafico, because HP precedes LX-300 in the table.
    for (const auto& [palavra, modo] : tabela)
        if (nome.contains(QLatin1String(palavra), Qt::CaseInsensitive)) return modo;
    return ModoImpressora::Epson;
}

bool ImprimeEmTexto(ModoImpressora modo)
{
    return modo == ModoImpressora::Epson || modo == ModoImpressora::Rima;
}

// Connection, queue and job state of one raw job. The destructor releases the zlib stream, the
// pending request and the connection, each only if it was set up.
struct TrabalhoBruto::Impl
{
    http_t* http = nullptr;
    QByteArray fila;
    QByteArray recurso;
    QString servidor;
    ipp_t* pedido = nullptr;
    int job = 0;
    // Set from aceitaGzip and cleared when deflateInit2 fails. It decides whether escreve goes
    // through comprime and whether deflateEnd runs.
    bool comprimido = false;
    bool aberto = false; // the document is being sent
    z_stream z{};

    ~Impl()
    {
        if (comprimido) deflateEnd(&z);
        if (pedido) ippDelete(pedido);
        if (http) httpClose(http);
    }

    // Whether the queue exists and takes gzip documents.
    bool aceitaGzip()
    {
        ipp_t* r = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriDaFila(fila).constData());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "compression-supported");
        ipp_t* resposta = cupsDoRequest(http, r, "/");
        // Statuses above IPP_STATUS_OK_CONFLICTING count as errors. The error text is read before
        // the response is deleted, so the message still holds it.
        if (!resposta || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            const QString erro = ultimoErro();
            if (resposta) ippDelete(resposta);
            throw ErroImpressao(
                QStringLiteral("A impressora %1 não foi encontrada no serviço de impressão: %2")
                    .arg(QString::fromUtf8(fila), erro));
        }
        ipp_attribute_t* a = ippFindAttribute(resposta, "compression-supported", IPP_TAG_KEYWORD);
        // When the attribute is absent, no compression is assumed and bytes go uncompressed.
        const bool gzip = a && ippContainsString(a, "gzip");
        ippDelete(resposta);
        return gzip;
    }

    void envia(const char* dados, std::size_t tamanho)
    {
        // Empty writes are skipped, because a deflate call may buffer everything and produce no
        // output.
        if (tamanho == 0) return;
        if (cupsWriteRequestData(http, dados, tamanho) != HTTP_STATUS_CONTINUE)
            throw ErroImpressao(QStringLiteral("A impressora %1 não recebeu o trabalho: %2")
                                    .arg(QString::fromUtf8(fila), ultimoErro()));
    }

    void comprime(const QByteArray& bytes, int modo)
    {
        // Deflate output goes through a 64 KiB buffer that is sent after each call. The loop
        // repeats while the buffer came back full, since more output may be pending. When
        // finishing, it also repeats until Z_STREAM_END, so the gzip trailer reaches the service.
        std::array<char, 65536> saida;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        z.avail_in = uInt(bytes.size());
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(saida.data());
            z.avail_out = uInt(saida.size());
            r = deflate(&z, modo);
            envia(saida.data(), saida.size() - z.avail_out);
        } while (z.avail_out == 0 || (modo == Z_FINISH && r != Z_STREAM_END));
    }
};

TrabalhoBruto::TrabalhoBruto(const QString& impressora, const QString& titulo, const QString& servidor)
    : d(std::make_unique<Impl>())
{
    d->fila = impressora.toUtf8();
    d->recurso = "/printers/" + d->fila;
    d->servidor = servidor;
    d->http = conecta(servidor);
    if (!d->http)
        throw ErroImpressao(
            QStringLiteral("Não foi possível falar com o serviço de impressão (CUPS): %1").arg(ultimoErro()));
    // The queue is checked before the job exists, so a missing queue fails without leaving a job
    // to cancel.
    d->comprimido = d->aceitaGzip();
    // A job id of 0 means creation failed.
    d->job = cupsCreateJob(d->http, d->fila.constData(), titulo.toUtf8().constData(), 0, nullptr);
    if (d->job == 0)
        throw ErroImpressao(QStringLiteral("Não foi possível criar o trabalho na impressora %1: %2")
                                .arg(impressora, ultimoErro()));

    d->pedido = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(d->pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriDaFila(d->fila).constData());
    ippAddInteger(d->pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", d->job);
    ippAddString(d->pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(d->pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 titulo.toUtf8().constData());
    ippAddString(d->pedido, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
    if (d->comprimido) {
        ippAddString(d->pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "compression", nullptr, "gzip");
        // windowBits 15 + 16: a gzip stream.
        if (deflateInit2(&d->z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            d->comprimido = false;
            throw ErroImpressao(QStringLiteral("Falta memória para preparar o trabalho de impressão."));
        }
    }
    // The job's only document is marked last, so the job is complete once termina ends it.
    ippAddBoolean(d->pedido, IPP_TAG_OPERATION, "last-document", 1);
    // CUPS_LENGTH_VARIABLE: the total size is unknown, so the body is streamed as escreve produces
    // it. On refusal the job already exists, so it is cancelled before throwing.
    if (cupsSendRequest(d->http, d->pedido, d->recurso.constData(), CUPS_LENGTH_VARIABLE) !=
        HTTP_STATUS_CONTINUE) {
        const QString erro = ultimoErro();
        cancela();
        throw ErroImpressao(QStringLiteral("A impressora %1 recusou o trabalho: %2").arg(impressora, erro));
    }
    // From here on, escreve and termina accept data and the destructor cancels an unfinished job.
    d->aberto = true;
}

TrabalhoBruto::~TrabalhoBruto()
{
    if (d->aberto) cancela();
}

int TrabalhoBruto::id() const
{
    return d->job;
}

void TrabalhoBruto::escreve(const QByteArray& bytes)
{
    if (!d->aberto) throw ErroImpressao(QStringLiteral("O trabalho de impressão já foi encerrado."));
    if (d->comprimido)
        d->comprime(bytes, Z_NO_FLUSH);
    else
        d->envia(bytes.constData(), std::size_t(bytes.size()));
}

void TrabalhoBruto::termina()
{
    if (!d->aberto) throw ErroImpressao(QStringLiteral("O trabalho de impressão já foi encerrado."));
    // Flushes the rest of the gzip stream before reading the response. aberto is cleared before
    // any throw, so a job the service answered is not cancelled by the destructor.
    if (d->comprimido) d->comprime(QByteArray(), Z_FINISH);
    ipp_t* resposta = cupsGetResponse(d->http, d->recurso.constData());
    d->aberto = false;
    const bool falhou = !resposta || cupsLastError() > IPP_STATUS_OK_CONFLICTING;
    const QString erro = ultimoErro();
    if (resposta) ippDelete(resposta);
    if (falhou)
        throw ErroImpressao(
            QStringLiteral("A impressora %1 recusou o trabalho: %2").arg(QString::fromUtf8(d->fila), erro));
}

void TrabalhoBruto::cancela()
{
    // Cleared first, so a later call or the destructor does not cancel again and escreve refuses
    // more data.
    d->aberto = false;
    if (d->job == 0) return;
    // The connection may be in the middle of the document: cancel on a new one.
    if (d->http) httpClose(d->http);
    d->http = conecta(d->servidor);
    if (d->http) cupsCancelJob2(d->http, d->fila.constData(), d->job, 0);
}

bool ImprimeEscP(LivroMatricial& livro, const QString& impressora, const Progresso& progresso,
                 const QString& servidor)
{
    // The job title is fixed. Exceptions from the constructor, escreve or termina leave this
    // function, and the destructor then cancels the job if it was still open.
    TrabalhoBruto trabalho(impressora, QStringLiteral("R.Z.T."), servidor);
    if (!EscreveEscP(
            livro, [&trabalho](const QByteArray& b) { trabalho.escreve(b); }, progresso)) {
        trabalho.cancela();
        return false;
    }
    trabalho.termina();
    return true;
}

} // namespace rzt
