#pragma once

// The printers of the print service (CUPS) and raw jobs to them.
//
// `servidor` names the print service as libcups does (a host, "host:port" or
// the path of its local socket); empty means the user's default (CUPS_SERVER,
// client.conf, the local daemon).

#include "printing/SaidaMatricial.h"

#include <QList>
#include <QString>
#include <memory>

namespace rzt {

struct Impressora
{
    QString nome;
    QString descricao; // printer-info, may be empty
    bool padrao = false;
};

// The queues of the print service; empty when there is none or no service
// answers.
QList<Impressora> ListaImpressoras(const QString& servidor = {});

// How the dot-matrix book goes to a printer, chosen from its name: the
// first word of this table found in the name (without regard to case), in
// this order; Epson when none is.
//   GRAFICO HP DESKJET LASERJET INKJET STYLUS EPL USB  -> Grafico
//   EPSON GENERICO LX-300 LX-810 FX-2170 FX-1170 LQ-1170 LQ-2170 OKIDATA -> Epson
//   RIMA EMILIA -> Rima;  PCL -> Pcl;  DARUMA SIGTRON SWEDA BEMATECH -> Bobina
enum class ModoImpressora { Grafico, Epson, Rima, Pcl, Bobina };
ModoImpressora ModoDaImpressora(const QString& nome);
// Whether the pages go as ESC/P bytes (Epson and Rima) rather than drawn.
bool ImprimeEmTexto(ModoImpressora modo);

// One raw job: the bytes reach the printer as they are. When the service
// takes compressed documents the bytes travel gzip-compressed and the
// service expands them before the device.
class TrabalhoBruto
{
public:
    // Throws ErroImpressao when the service or the queue cannot be reached.
    TrabalhoBruto(const QString& impressora, const QString& titulo, const QString& servidor = {});
    ~TrabalhoBruto(); // cancels a job that was not finished
    TrabalhoBruto(const TrabalhoBruto&) = delete;
    TrabalhoBruto& operator=(const TrabalhoBruto&) = delete;

    void escreve(const QByteArray& bytes);
    // Ends the document; throws ErroImpressao when the service refuses it.
    void termina();
    void cancela();
    int id() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The dot-matrix book as one raw job. False when the progress stopped it
// (the job is then cancelled); throws ErroImpressao.
bool ImprimeEscP(LivroMatricial& livro, const QString& impressora, const Progresso& progresso = {},
                 const QString& servidor = {});

} // namespace rzt
