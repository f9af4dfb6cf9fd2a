#pragma once

#include <QString>
#include <QStringList>

namespace rzt {

// Writes PASTA/Dados.mdb: a new database holding the six tables of the
// current schema with their seed rows (version "7.8.3.0", DataSite empty).
// Refuses an existing file. The file is built under a temporary name and
// renamed into place only when complete.
void criaBancoEmBranco(const QString& pasta);

// The Access statements that create the current schema's tables, in order.
QStringList estruturaAtual();
// The Access statements that insert the seed rows of Produtos, Tipos,
// ConfigImp and Versao.
QStringList registrosIniciais();

} // namespace rzt
