#pragma once

// Type-ahead for the pick lists: the letters typed in quick succession
// (blanks and punctuation too) pick the first item that starts with all of
// them, so "Gasolina C - C" reaches "Gasolina C - Comum" past "Gasolina C -
// Aditivada". It works on the closed list and on its drop-down.

class QComboBox;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

void buscaAoDigitar(QComboBox* lista);

// Adds one item per row of an open station query (the name shown, the code
// as the item's data) and leaves the query on the row it was on.
void listaPostos(QComboBox* lista, sql::Dataset& postos);

} // namespace rzt::ui
