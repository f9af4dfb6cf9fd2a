#pragma once

// "Variações de Estoque": for a station, fuel and period, the chart of the
// daily stock variation of each tank (percent of its base, with the limit
// band) and its running sum in litres, and the table of the days over the
// limit. The chart can be saved as a PNG image, and the chart with the
// table as a PDF page.

#include "movement/GraficoVariacao.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;
class QToolButton;

namespace rzt::ui {

class TfrmVariacoes : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmVariacoes(QWidget* parent = nullptr);
    ~TfrmVariacoes() override;

    // Reads the period and draws it; says what is missing in a message.
    void btMostrarClick();
    void btPngClick();
    void btPdfClick();
    // The chart drawn for paper, `largura` x `altura` pixels.
    QImage imagemDoGrafico(int largura, int altura) const;

    const GraficoVariacao& grafico() const { return m_grafico; }
    QChart* chart() const;

    QComboBox* cblkPosto = nullptr;
    QComboBox* lkCombustivel = nullptr;
    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QToolButton* btMostrar = nullptr;
    QToolButton* btPng = nullptr;
    QToolButton* btPdf = nullptr;
    QToolButton* btFechar = nullptr;
    QChartView* chvGrafico = nullptr;
    QLabel* lblResumo = nullptr;
    QTableWidget* grdAcima = nullptr;

private:
    void carregaCombustiveis();
    void desenha();
    void preencheTabela();
    // The point of tank `tanque` hovered at that day, if there is one.
    const PontoVariacao* ponto(int tanque, double msecs) const;

    LimiteVariacao m_limite;
    GraficoVariacao m_grafico;
    std::vector<VariacaoLancamento> m_lancamentos;
};

inline QPointer<TfrmVariacoes> frmVariacoes;

} // namespace rzt::ui
