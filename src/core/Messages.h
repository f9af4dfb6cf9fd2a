#pragma once

// Every message box of the program goes through showMessage(). The program
// installs a sink that shows real boxes; tests install a RecordingMessageSink
// that answers from a queue and keeps what was asked; rzt-cli prints.

#include <QList>
#include <QString>

namespace rzt {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum MessageButton : int {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
using MessageButtons = int;

struct MessageRequest
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = Ok;
    MessageButton defaultButton = NoButton;
};

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual MessageButton show(const MessageRequest& request) = 0;
};

// Shows a message through the installed sink and gives the button pressed.
MessageButton showMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons = Ok, MessageButton defaultButton = NoButton);

// Installs a sink (not owned); nullptr restores the default, which writes
// the message to stderr and answers the default button (or the first one).
void setMessageSink(MessageSink* sink);
MessageSink* messageSink();

// Test double: answers with queued buttons (then with the default button)
// and records every request.
class RecordingMessageSink : public MessageSink
{
public:
    MessageButton show(const MessageRequest& request) override;
    void queueAnswer(MessageButton answer) { m_answers.append(answer); }
    const QList<MessageRequest>& requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); m_answers.clear(); }

private:
    QList<MessageRequest> m_requests;
    QList<MessageButton> m_answers;
};

// Installs a sink for the lifetime of the object.
class ScopedMessageSink
{
public:
    explicit ScopedMessageSink(MessageSink* sink) : m_previous(messageSink()) { setMessageSink(sink); }
    ~ScopedMessageSink() { setMessageSink(m_previous); }

private:
    MessageSink* m_previous;
};

} // namespace rzt
