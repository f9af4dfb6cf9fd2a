#pragma once

// Type-ahead for the pick lists: the letters typed in quick succession
// (blanks and punctuation too) pick the first item that starts with all of
// them, so "Gasolina C - C" reaches "Gasolina C - Comum" past "Gasolina C -
// Aditivada". It works on the closed list and on its drop-down.

class QComboBox;

namespace rzt::ui {

void buscaAoDigitar(QComboBox* lista);

} // namespace rzt::ui
