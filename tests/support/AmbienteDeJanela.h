#pragma once

// What a window test starts from: the settings file in a temporary folder, a
// test database with the data module open on it, every message recorded (and
// answered from a queue) instead of shown, and a fixed date for today.
// Create one in init() and destroy it in cleanup(), after the window.

#include "core/Clock.h"
#include "core/Messages.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace rzt::test {

class AmbienteDeJanela
{
public:
    explicit AmbienteDeJanela(const QDate& hoje = QDate(2023, 5, 10),
                              TestDatabase::Content conteudo = TestDatabase::Content::SchemaAndSeeds);
    ~AmbienteDeJanela();

    TestDatabase& banco() { return *m_banco; }
    QString pasta() const { return m_pasta.path(); }

    // The messages asked so far, by text.
    QStringList textos() const { return mensagens.texts(); }

    RecordingMessageSink mensagens;
    FixedClock relogio;

private:
    QTemporaryDir m_pasta;
    std::unique_ptr<TestDatabase> m_banco;
    std::unique_ptr<TdmPrincipal> m_dm;
    ScopedMessageSink m_sink{&mensagens};
    ScopedClock m_clock{&relogio};
};

} // namespace rzt::test
