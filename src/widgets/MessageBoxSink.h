#pragma once

#include "core/Messages.h"

namespace rzt::ui {

// Shows messages in real message boxes, in Portuguese, on top of the active window.
class MessageBoxSink : public MessageSink
{
public:
    MessageButton show(const MessageRequest& request) override;
};

} // namespace rzt::ui
