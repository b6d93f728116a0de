/*
 * Encodes mono samples into a complete Ogg Vorbis stream in memory, wrapped as a WaveData that a
 * wave bank can hold. Samples go into the Vorbis analysis in chunks, come back as blocks, turn
 * into packets and are gathered into Ogg pages, whose bytes Append collects. The header packets
 * must go out before the first audio, and a chunk of zero samples tells the encoder to finish.
 * VorbisEncoder holds the library state and releases it on every return.
 */
#include "platform/audio/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace Platform {
namespace {

// Owns the encoder's state structs and clears them in reverse order.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // True once dsp, block and stream are set up. The destructor clears those three only then,
    // since a refusal by the encoder returns before they are.
    bool analysing = false;

    VorbisEncoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder()
    {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

// The page points into memory owned by the Ogg stream, which later calls may reuse, so its bytes
// are copied at once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOggVorbisWave(const std::vector<float>& samples, std::uint32_t sampleRate, float quality, WaveData& out,
                         std::string& error)
{
    // The frame count has 32 bits in a bank, and ReadWaveBank refuses a wave with zero frames.
    if (samples.empty() || samples.size() > 0xFFFFFFFFu) {
        error = "Ogg Vorbis: no samples, or too many";
        return false;
    }
    VorbisEncoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, 1, static_cast<long>(sampleRate), quality) != 0) {
        error = "Ogg Vorbis: the encoder refuses this sample rate or quality";
        return false;
    }
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, 1);
    encoder.analysing = true;

    std::vector<std::uint8_t> bytes;
    ogg_packet header{};
    ogg_packet comments{};
    ogg_packet codebooks{};
    // Makes the three packets a Vorbis decoder needs first; they must enter the stream in this
    // order.
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page{};
    // Flushing forces the headers out even if they do not fill a page, so that the audio starts on
    // a fresh page, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&encoder.stream, &page) != 0)
        Append(bytes, page);

    constexpr std::size_t kChunk = 4096;
    std::size_t fed = 0;
    bool ended = false;
    while (!ended) {
        // For 10000 samples the passes feed 4096, 4096, 1808 and then 0, and that last one marks
        // the end.
        const std::size_t count = std::min(kChunk, samples.size() - fed);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                buffer[0][i] = std::clamp(samples[fed + i], -1.0f, 1.0f);
            fed += count;
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));  // 0 marks the end
        ogg_packet packet{};
        // Blocks come out when enough samples have gathered, so one pass may give none or several.
        while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
            // No packet is asked for here, because the bitrate calls below hand the packets out.
            vorbis_analysis(&encoder.block, nullptr);
            vorbis_bitrate_addblock(&encoder.block);
            while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) != 0) {
                ogg_stream_packetin(&encoder.stream, &packet);
                // pageout holds samples back until a page is full or the stream ends, which keeps
                // the page overhead low.
                while (ogg_stream_pageout(&encoder.stream, &page) != 0) {
                    Append(bytes, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // Reached when the end was marked but no page with the end flag has come out. What remains
        // is flushed and the loop stopped; otherwise it would go on feeding zero samples.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&encoder.stream, &page) != 0)
                Append(bytes, page);
            ended = true;
        }
    }

    WaveData wave;
    wave.format = WaveFormat::OggVorbis;
    wave.channels = 1;
    wave.bitsPerSample = 0;
    wave.sampleRate = sampleRate;
    // The length comes from the input, not from the encoded bytes, so Seconds() works for Ogg as
    // it does for PCM.
    wave.frameCount = static_cast<std::uint32_t>(samples.size());
    wave.bytes = std::move(bytes);
    out = std::move(wave);
    return true;
}

}  // namespace Platform
