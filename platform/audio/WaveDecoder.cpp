/*
 * Turns bank waves, Ogg Vorbis or plain PCM, into samples of the mixer's format. DecodeWave points
 * a Samples view at the wave's own bytes, or lets DecodeOgg fill a buffer and repoint the view at
 * it, and Convert then runs that view through an SDL audio stream. DecodeWaves does this for a
 * whole bank on several threads, which share only a counter that hands out the work. A wave that
 * fails comes back with empty samples and a text in its error, and the other waves go on.
 */
#include "platform/audio/WaveDecoder.h"

#include <SDL.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <system_error>
#include <thread>

namespace Platform {
namespace {

// Far above any cue or music track; a damaged length must not make the
// decoded wave exhaust memory.
constexpr double kLongestWaveSeconds = 600.0;

// Interleaved samples to convert, where they lie.
struct Samples {
    // Borrowed, not owned: the vector must outlive this view.
    const std::vector<std::uint8_t>* bytes = nullptr;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 1;
    int frequency = 48000;
};

struct MemoryReader {
    // Also borrowed. The position never passes the end of these bytes, as ReadMemory takes only
    // whole items that still fit.
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
};

// Works like fread for vorbisfile: it returns the number of whole items copied, and 0 at the end.
// With size 1, count 8192 and 100 bytes left it copies 100.
std::size_t ReadMemory(void* target, std::size_t size, std::size_t count, void* source)
{
    auto& reader = *static_cast<MemoryReader*>(source);
    // Guards the division by size below.
    if (size == 0)
        return 0;
    const std::size_t left = reader.bytes->size() - reader.position;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(target, reader.bytes->data() + reader.position, items * size);
    reader.position += items * size;
    return items;
}

// Decodes the stream without seeking: opening a seekable stream would scan
// all of it first. Stops at the length the bank gives (and at the longest
// wave taken), so a damaged stream cannot make a wave larger than that.
bool DecodeOgg(const WaveData& wave, std::vector<std::uint8_t>& pcm, Samples& out, std::string& error)
{
    MemoryReader reader{&wave.bytes, 0};
    // The null entries are seek, close and tell. Nothing needs closing, since the bytes stay with
    // the wave.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    // A failed open leaves nothing to clear, so this return skips ov_clear.
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        error = "Ogg Vorbis stream cannot be opened";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    bool ok =
        info != nullptr && info->channels >= 1 && info->channels <= 2 && info->rate >= 1000 && info->rate <= 192000;
    if (!ok)
        error = "Ogg Vorbis stream has a channel count or rate that cannot be played";
    // Copies to compare later sections against. In the failed case the 1 only keeps the frame size
    // above zero; the loop does not run.
    const int channels = ok ? info->channels : 1;
    const long rate = ok ? info->rate : 0;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    const auto longest = static_cast<std::size_t>(kLongestWaveSeconds * static_cast<double>(rate));
    // Whole frames in bytes: 48000 stereo frames give 48000 x 4 = 192000. A frame count of 0
    // leaves the buffer empty, which DecodeWave reports as no sound.
    const std::size_t limit = std::min<std::size_t>(wave.frameCount, longest) * frameBytes;
    char buffer[8192];
    while (ok && pcm.size() < limit) {
        int section = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which must agree
        // with AUDIO_S16LSB below. One call may return far less than the buffer holds, hence the
        // loop.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        // A gap in the data also comes back negative, so it fails the whole wave instead of
        // leaving a jump in the sound.
        if (got < 0) {
            error = "Ogg Vorbis stream is damaged";
            ok = false;
            break;
        }
        const vorbis_info* now = ov_info(&file, section);
        // Chained streams may switch format between sections, but the result is described by a
        // single channel count and rate.
        if (now == nullptr || now->channels != channels || now->rate != rate) {
            error = "Ogg Vorbis stream changes its channels or rate";
            ok = false;
            break;
        }
        const auto take = std::min(static_cast<std::size_t>(got), limit - pcm.size());
        pcm.insert(pcm.end(), buffer, buffer + take);
    }
    // Every path after a successful open has to come through here, which is why the loop breaks on
    // errors and does not return.
    ov_clear(&file);
    if (!ok)
        return false;
    // Drops an incomplete last frame: with 4-byte frames, 1002 bytes become 1000.
    pcm.resize(pcm.size() / frameBytes * frameBytes);
    // The view now points at the caller's buffer, which must stay alive and unchanged until the
    // conversion is done.
    out = Samples{&pcm, AUDIO_S16LSB, channels, static_cast<int>(rate)};
    return true;
}

// Through an audio stream fed a piece at a time, so no scratch buffer of the
// whole wave's widest step is needed. A flushed stream may keep the last few
// hundred frames in its resampler, so silence follows the wave and the
// result is cut back to the wave's own length.
bool Convert(const Samples& samples, const MixFormat& format, std::vector<std::uint8_t>& out, std::string& error)
{
    SDL_AudioStream* stream =
        SDL_NewAudioStream(samples.format, static_cast<Uint8>(samples.channels), samples.frequency, format.sdlFormat,
                           static_cast<Uint8>(format.channels), format.frequency);
    if (stream == nullptr) {
        error = std::string("samples cannot be converted: ") + SDL_GetError();
        return false;
    }
    // The bit size is that of one sample, so 16-bit stereo gives 2 x 16 / 8 = 4 bytes a frame.
    const std::size_t inFrameBytes = static_cast<std::size_t>(samples.channels) * SDL_AUDIO_BITSIZE(samples.format) / 8;
    const std::size_t outFrameBytes =
        static_cast<std::size_t>(format.channels) * SDL_AUDIO_BITSIZE(format.sdlFormat) / 8;
    const std::size_t inFrames = samples.bytes->size() / inFrameBytes;
    // Rounded up, so the end of the wave is not lost: 1000 frames from 22050 to 48000 Hz make
    // 2176.9, taken as 2177. The product needs 64 bits, as a long wave's frames times the rate
    // exceed 32.
    const auto outFrames =
        static_cast<std::size_t>((static_cast<std::uint64_t>(inFrames) * static_cast<std::uint64_t>(format.frequency) +
                                  static_cast<std::uint64_t>(samples.frequency) - 1) /
                                 static_cast<std::uint64_t>(samples.frequency));
    // Unsigned 8-bit sound rests at 0x80; zeros there would be a full negative swing.
    const std::vector<std::uint8_t> silence(4096 * inFrameBytes, samples.format == AUDIO_U8 ? 0x80 : 0x00);

    constexpr std::size_t kPieceFrames = 8192;
    bool ok = true;
    // Only whole frames are fed; bytes of a partial last frame are left out.
    for (std::size_t at = 0; ok && at < inFrames * inFrameBytes; at += kPieceFrames * inFrameBytes) {
        const std::size_t length = std::min(kPieceFrames * inFrameBytes, inFrames * inFrameBytes - at);
        ok = SDL_AudioStreamPut(stream, samples.bytes->data() + at, static_cast<int>(length)) == 0;
    }
    // The silence must go in after the last piece and before the flush, which makes the remaining
    // converted samples available.
    ok = ok && SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        const auto available = static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0));
        // Cuts off the converted silence. If the stream gives less than the computed length, the
        // result is just that much shorter.
        out.resize(std::min(available, outFrames * outFrameBytes));
        ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size())) == static_cast<int>(out.size());
    }
    if (!ok) {
        // Read before the stream is freed, so that a later SDL call cannot replace the message.
        // SDL keeps errors per thread, so parallel decodes do not mix theirs.
        error = std::string("samples cannot be converted: ") + SDL_GetError();
        out.clear();
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

}  // namespace

MixFormat StereoS16MixFormat(int frequency) { return MixFormat{frequency, AUDIO_S16SYS, 2}; }

DecodedWave DecodeWave(const WaveData& wave, const MixFormat& format)
{
    DecodedWave result;
    // Refuses the wave before any decoding; exactly 600 seconds still passes.
    if (wave.Seconds() > kLongestWaveSeconds) {
        result.error = "wave is longer than ten minutes";
        return result;
    }
    // Any depth other than 8 is read as 16-bit little-endian.
    const SDL_AudioFormat pcmFormat = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    Samples samples{&wave.bytes, pcmFormat, wave.channels, static_cast<int>(wave.sampleRate)};
    // Declared out here because samples may point into it until Convert returns.
    std::vector<std::uint8_t> pcm;
    if (wave.format == WaveFormat::OggVorbis && !DecodeOgg(wave, pcm, samples, result.error))
        return result;
    if (samples.bytes->empty()) {
        result.error = "wave holds no sound";
        return result;
    }
    if (!Convert(samples, format, result.samples, result.error) || result.samples.empty()) {
        // Keeps the message from Convert if there is one; a conversion that succeeds with no
        // output gets this one.
        if (result.error.empty())
            result.error = "wave holds no sound";
        result.samples.clear();
    }
    return result;
}

std::vector<DecodedWave> DecodeWaves(const std::vector<WaveData>& waves, const MixFormat& format)
{
    // Longest first, so that the longest wave is not the last one started.
    std::vector<std::size_t> order(waves.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, not waves, so results can be stored under the original positions. Waves of
    // equal length keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&waves](std::size_t a, std::size_t b) { return waves[a].Seconds() > waves[b].Seconds(); });
    // Full size from the start: each worker writes only its own elements and the vector never
    // moves, so no lock is needed.
    std::vector<DecodedWave> results(waves.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread only. With no waves the loop ends at
        // once.
        for (std::size_t i = next++; i < order.size(); i = next++)
            results[order[i]] = DecodeWave(waves[order[i]], format);
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    const std::size_t threadsWanted =
        std::min<std::size_t>(waves.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    try {
        // Starts at 1 because the calling thread works too: 3 waves on 8 cores start 2 helpers.
        for (std::size_t i = 1; i < threadsWanted; ++i)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers only make the load slower.
    }
    work();
    // The helpers use this function's locals by reference, so all must end before it returns.
    for (std::thread& thread : threads)
        thread.join();
    return results;
}

}  // namespace Platform
