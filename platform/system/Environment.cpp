/*
 * Picks the video and audio backends from environment variables, which are read again at each
 * call.
 */
#include "platform/system/Environment.h"

#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

bool EnvironmentSays(const char* variable, const char* value)
{
    const char* text = std::getenv(variable);
    // The match is exact and case-sensitive: "NULL" or an unset variable leaves the default.
    return text != nullptr && std::strcmp(text, value) == 0;
}

}  // namespace

VideoBackend SelectedVideoBackend()
{
    return EnvironmentSays("ZESTREL_VIDEO", "null") ? VideoBackend::Null : VideoBackend::GL;
}

AudioBackend SelectedAudioBackend()
{
    return EnvironmentSays("ZESTREL_AUDIO", "null") ? AudioBackend::Null : AudioBackend::SDL;
}

}  // namespace Platform
