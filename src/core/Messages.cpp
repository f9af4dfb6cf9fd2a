/*
 * Sends every message request to the installed sink, falling back to a static sink that prints the
 * title and text to stderr. Both that sink and the recording double answer with the default
 * button, or else with the first button offered.
 */
#include "core/Messages.h"

#include <QStringList>
#include <cstdio>

namespace rzt {

namespace {

MessageButton firstButton(MessageButtons buttons)
{
    // The priority is Ok, Yes, No, Cancel, not the bit order: Yes | No gives Yes, and no buttons
    // at all gives Ok.
    for (MessageButton b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            return b;
    return Ok;
}

class StderrSink : public MessageSink
{
public:
    MessageButton show(const MessageRequest& r) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title), qPrintable(r.text));
        return r.defaultButton != NoButton ? r.defaultButton : firstButton(r.buttons);
    }
};

StderrSink g_stderrSink;
MessageSink* g_sink = nullptr;

} // namespace

MessageButton showMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                          MessageButton defaultButton)
{
    return messageSink()->show(MessageRequest{text, title, icon, buttons, defaultButton});
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink* messageSink() { return g_sink ? g_sink : &g_stderrSink; }

MessageButton RecordingMessageSink::show(const MessageRequest& request)
{
    m_requests.append(request);
    // Queued answers are used once each, oldest first.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return request.defaultButton != NoButton ? request.defaultButton : firstButton(request.buttons);
}

QStringList RecordingMessageSink::texts() const
{
    QStringList out;
    for (const auto& r : m_requests)
        out << r.text;
    return out;
}

} // namespace rzt
