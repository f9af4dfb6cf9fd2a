/*
 * Sets up a window test's surroundings in order, settings in the temporary folder before the
 * database and its data module, and tears them down in reverse.
 */
#include "support/AmbienteDeJanela.h"

#include "core/Settings.h"

namespace rzt::test {

AmbienteDeJanela::AmbienteDeJanela(const QDate& hoje, TestDatabase::Content conteudo) : relogio(hoje)
{
    Settings::setFilePath(m_pasta.filePath(QStringLiteral("RZT.conf")));
    m_banco = std::make_unique<TestDatabase>(conteudo);
    m_dm = m_banco->dataModule();
}

AmbienteDeJanela::~AmbienteDeJanela()
{
    m_dm.reset();
    m_banco.reset();
    Settings::setFilePath(QString());
}

} // namespace rzt::test
