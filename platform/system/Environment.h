#pragma once

namespace Platform {

// The program ignores its command line, so backends come from the environment:
// ZESTREL_VIDEO is "gl" (default) or "null", ZESTREL_AUDIO is "sdl" (default) or "null".
enum class VideoBackend { GL, Null };
enum class AudioBackend { SDL, Null };

VideoBackend SelectedVideoBackend();
AudioBackend SelectedAudioBackend();

}  // namespace Platform
