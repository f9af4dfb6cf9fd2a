#pragma once

// The book on page printers: the opening and closing terms and the daily
// page, each one A4 portrait page in millimetres (pages/Pagina.h). The terms
// sit inside margins of 15 mm on the left and 10 mm at the top; the daily
// page moves sideways with the configured left margin.

#include "pages/Pagina.h"
#include "printing/Livro.h"

#include <array>

namespace rzt {

inline constexpr double kMargemTopo = 10;
inline constexpr double kMargemEsquerdaTermos = 15;

// One of the ten capacity slots of the terms; an empty description is an
// empty slot.
struct SlotCapacidade
{
    QString descricao;
    QString capacidade; // the station's capacity text, printed blank when zero

    bool operator==(const SlotCapacidade&) const = default;
};
inline constexpr int kSlotsCapacidade = 10;
using SlotsCapacidade = std::array<SlotCapacidade, kSlotsCapacidade>;

// Capacity columns the slots are filled from when all fuels are printed.
inline const QStringList kOrdemCapacidadesJato = {
    QStringLiteral("Alc"),       QStringLiteral("AlcAdi"),     QStringLiteral("Gas"),
    QStringLiteral("GasAdi"),    QStringLiteral("Die"),        QStringLiteral("DieAdi"),
    QStringLiteral("GNV"),       QStringLiteral("GasPre"),     QStringLiteral("DieMar"),
    QStringLiteral("Querosene"), QStringLiteral("DieS50"),     QStringLiteral("DieS50Adi"),
    QStringLiteral("DieS500"),   QStringLiteral("DieS500Adi"), QStringLiteral("DieS10"),
    QStringLiteral("DieS10Adi")};

// One fuel: slot 1 holds its description and capacity when the capacity
// text is not empty (a "0" too, printed blank). All fuels: one slot per fuel
// whose capacity is neither empty nor "0", in kOrdemCapacidadesJato order,
// from slot 1 on; fuels beyond the tenth slot have none.
SlotsCapacidade PreencheSlots(const DadosPosto& posto, std::optional<int> combustivel,
                              const std::function<QString(int codigo)>& descricao);

// The distributor memo of both terms: "Distribuidora com a qual opera       : "
// and the single distributor's name, or each entry's fuels, " : " and its
// distributor, the entries after the first eight blanks apart.
QString MemoDistribuidoras(const ListaDistribuidoras& lista);

// What the terms print besides the station.
struct TermosJato
{
    DadosPosto posto;
    QString ordem;     // "Nº de Ordem"
    QString inicio;    // "Iniciar no Nº" as typed, trimmed; empty when blank
    QDate dataInicial; // the opening term's date
    QDate dataFinal;   // the closing term's date
    NumeracaoLivro numeracao;
    SlotsCapacidade capacidades;
    QString distribuidoras;
};

// A term, its page number and page range from the book's numbering.
Pagina TermoJato(const TermosJato& termos, Termo termo);

// The paragraphs of the price box of a daily page, from the configuration's
// two switches: the day's prices, and the volume sold at each price times
// the price. Each begins with two blanks.
QStringList ParagrafosPreco(const RegistroLivro& registro, const ConfigImpressao& config);

Pagina LancamentoJato(const RegistroLivro& registro, const ConfigImpressao& config, qint64 folha);

} // namespace rzt
