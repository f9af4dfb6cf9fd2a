#pragma once

// The variations window on paper: an A4 page with the title, the chart
// drawn as an image and the table of the days over the limit, continued on
// further pages when it is long.

#include "movement/GraficoVariacao.h"
#include "pages/Documento.h"

#include <QImage>
#include <QRectF>

namespace rzt::ui {

struct DadosPaginaVariacoes
{
    QString titulo;    // "Variações de Estoque"
    QString subtitulo; // station, fuel and period
    QString resumo;    // what the table holds
    std::vector<LinhaTabelaVariacao> linhas;
};

// Where the chart goes on the first page, in millimetres.
inline constexpr QRectF kCaixaGrafico{15, 32, 180, 105};

class DocumentoVariacoes : public DocumentoPaginas
{
public:
    DocumentoVariacoes(DadosPaginaVariacoes dados, QImage grafico);

    QString titulo() const override { return m_dados.titulo; }
    int totalPaginas() override;
    Pagina pagina(int indice) override;
    void desenha(QPainter& painter, int indice, double pixelsPorMm) override;

private:
    DadosPaginaVariacoes m_dados;
    QImage m_grafico;
};

} // namespace rzt::ui
