#pragma once

// The preview of the dot-matrix book: the pages as they will print, one at a
// time (made when shown), with page navigation, zoom and printing.

#include "printing/PaginaMatricial.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace rzt {
class LivroMatricial;
}

namespace rzt::ui {

// The paper of one page: 8.5 x 11 inches, the 8 x 11 inch grid centred.
class FolhaMatricial : public QWidget
{
    Q_OBJECT
public:
    explicit FolhaMatricial(QWidget* parent = nullptr);
    void setPagina(const PaginaMatricial& pagina);
    const PaginaMatricial& pagina() const { return m_pagina; }
    // 1.0 = the paper at its size on the screen.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    static QSizeF tamanhoPapel(); // in logical pixels at 100 %

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    PaginaMatricial m_pagina;
    double m_zoom = 1.0;
};

class TfrmVisualizaMatricial : public QDialog
{
    Q_OBJECT
public:
    TfrmVisualizaMatricial(LivroMatricial& livro, QWidget* parent = nullptr);

    // Page shown, from 0; -1 when the book has no pages.
    int paginaAtual() const { return m_atual; }
    void mostraPagina(int indice);
    void zoomMais();
    void zoomMenos();
    void larguraDaPagina();
    void paginaInteira();
    void imprime();

    FolhaMatricial* folha = nullptr;
    QToolButton* btPrimeira = nullptr;
    QToolButton* btAnterior = nullptr;
    QToolButton* btProxima = nullptr;
    QToolButton* btUltima = nullptr;
    QSpinBox* sePagina = nullptr;
    QLabel* lblTotal = nullptr;
    QToolButton* btZoomMenos = nullptr;
    QToolButton* btZoomMais = nullptr;
    QToolButton* btLargura = nullptr;
    QToolButton* btInteira = nullptr;
    QToolButton* btImprimir = nullptr;
    QToolButton* btFechar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void atualizaBotoes();
    void aplicaZoom(double zoom);
    bool teclaDePagina(int tecla);

    LivroMatricial& m_livro;
    QScrollArea* m_rolagem = nullptr;
    int m_atual = -1;
    bool m_ajustarAoMostrar = true;
};

inline QPointer<TfrmVisualizaMatricial> frmVisualizaMatricial;

// Shows the book modally, starting at its first page.
void VisualizaMatricial(QWidget* parent, LivroMatricial& livro);

} // namespace rzt::ui
