#pragma once

#include <functional>
#include <string>

namespace Platform {

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxIcon { Error, Information };
enum class MessageBoxAnswer { Ok, Yes, No };

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::Information;
    bool ownedByWindow = false;  // shown over the game window rather than on its own
};

using MessageBoxHook = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;

// Asks the user and waits for the answer, through the hook in force. Without
// a hook of the program's own: with real video an SDL message box; under the
// null video backend (or when SDL cannot show one) the policy answers at once,
// so a headless run never blocks.
MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request);

// Replaces how boxes are answered; an empty hook restores the default.
void SetMessageBoxHook(MessageBoxHook hook);

// The policy's answers when no one can be asked: Yes to a Yes/No question
// unless told otherwise, Ok to a notice.
void SetMessageBoxPolicy(MessageBoxAnswer yesNoAnswer);
MessageBoxAnswer PolicyAnswer(const MessageBoxRequest& request);

}  // namespace Platform
