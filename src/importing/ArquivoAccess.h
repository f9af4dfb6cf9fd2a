#pragma once

// An Access file (Jet 3 or Jet 4) read through mdbtools' library. The file
// is opened for reading only and never written.

#include "importing/TabelasAccess.h"

#include <memory>

namespace rzt::importing {

class ArquivoAccess : public FonteAccess
{
public:
    // Opens `caminho`; ErroImportacao when it is missing, unreadable or not
    // an Access file.
    explicit ArquivoAccess(const QString& caminho);
    ~ArquivoAccess() override;
    ArquivoAccess(const ArquivoAccess&) = delete;
    ArquivoAccess& operator=(const ArquivoAccess&) = delete;

    // "Jet 3", "Jet 4", or "Access 2007" and later.
    QString formato() const;

    QList<TabelaAccess> tabelas() override;
    void leLinhas(const TabelaAccess& tabela, const std::function<bool(const LinhaAccess&)>& linha) override;

    // Whether the file starts as an Access database does.
    static bool pareceAccess(const QString& caminho);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace rzt::importing
