/*
 * Answers a message box request from the first source able to do so: the installed hook, then an
 * SDL box, then the fixed policy. AskThroughSdl returns false without touching the answer when it
 * cannot ask, which sends ShowMessageBox on to the policy. The hook and the policy's answer are
 * function-local statics, so they hold for the whole process.
 */
#include "platform/window/MessageBox.h"

#include "platform/system/Environment.h"
#include "platform/window/SdlVideo.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Platform {
namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

MessageBoxAnswer& YesNoPolicy()
{
    static MessageBoxAnswer answer = MessageBoxAnswer::Yes;
    return answer;
}

bool AskThroughSdl(const MessageBoxRequest& request, MessageBoxAnswer& answer)
{
    if (SelectedVideoBackend() != VideoBackend::GL)
        return false;
    // Holds SDL video until the function returns, so a box does not depend on a window already
    // holding it.
    const ScopedSdlVideo video;
    if (!video.Held())
        return false;
    const bool yesNo = request.buttons == MessageBoxButtons::YesNo;
    const std::array<SDL_MessageBoxButtonData, 2> yesNoButtons{{
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    }};
    // Carries both default flags, so Return and Escape alike dismiss a notice.
    const SDL_MessageBoxButtonData okButton{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    SDL_MessageBoxData data{};
    data.flags = request.icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Null here gives a box without a parent, also when no SDL window is open.
    data.window = request.ownedByWindow ? CurrentSdlWindow() : nullptr;
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons.data() : &okButton;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return false;
    if (!yesNo)
        answer = MessageBoxAnswer::Ok;
    else
        answer = pressed == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;  // closing the box means No
    return true;
}

}  // namespace

MessageBoxAnswer PolicyAnswer(const MessageBoxRequest& request)
{
    return request.buttons == MessageBoxButtons::YesNo ? YesNoPolicy() : MessageBoxAnswer::Ok;
}

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    if (Hook())
        return Hook()(request);
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
    if (AskThroughSdl(request, answer))
        return answer;
    return PolicyAnswer(request);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void SetMessageBoxPolicy(MessageBoxAnswer yesNoAnswer)
{
    // Ok is no answer to a Yes/No question, so anything but No is stored as Yes.
    YesNoPolicy() = yesNoAnswer == MessageBoxAnswer::No ? MessageBoxAnswer::No : MessageBoxAnswer::Yes;
}

}  // namespace Platform
