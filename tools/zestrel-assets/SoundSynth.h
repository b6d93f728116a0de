#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Small building blocks for the stand-in sounds: mono float samples at one
// rate, voices added into a buffer, filters and envelopes. A voice added with
// wrap set continues from the buffer's start, so a loop has no seam.
namespace SoundSynth {

inline constexpr std::uint32_t kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline std::size_t FrameCount(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

inline Samples Silence(double seconds) { return Samples(FrameCount(seconds), 0.0f); }

// Adds value at frame index; past the end it is dropped, or wrapped round.
inline void Mix(Samples& out, std::size_t index, double value, bool wrap)
{
    if (out.empty())
        return;
    if (index >= out.size()) {
        if (!wrap)
            return;
        index %= out.size();
    }
    out[index] += static_cast<float>(value);
}

// Uniform white noise in [-1, 1], the same for the same seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_random(seed == 0 ? 1 : seed) {}
    double operator()() { return m_spread(m_random); }
    double Uniform(double low, double high) { return low + (high - low) * (0.5 + 0.5 * (*this)()); }

private:
    std::minstd_rand m_random;
    std::uniform_real_distribution<double> m_spread{-1.0, 1.0};
};

class Lowpass {
public:
    explicit Lowpass(double hertz) { Set(hertz); }
    void Set(double hertz) { m_a = 1.0 - std::exp(-2.0 * kPi * hertz / kRate); }
    double operator()(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a = 1.0;
    double m_y = 0.0;
};

class Highpass {
public:
    explicit Highpass(double hertz) : m_low(hertz) {}
    void Set(double hertz) { m_low.Set(hertz); }
    double operator()(double x) { return x - m_low(x); }

private:
    Lowpass m_low;
};

// A state-variable band-pass whose centre may move every sample.
class Bandpass {
public:
    double operator()(double x, double hertz, double damping)
    {
        const double f = 2.0 * std::sin(kPi * std::min(hertz, kRate / 6.0) / kRate);
        m_low += f * m_band;
        const double high = x - m_low - damping * m_band;
        m_band += f * high;
        return m_band;
    }

private:
    double m_low = 0.0;
    double m_band = 0.0;
};

// A linear attack, then an exponential fall with the given time constant.
inline double Envelope(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A sine whose pitch glides exponentially from f0 to f1 over glide seconds.
inline void AddGlide(Samples& out, double start, double length, double f0, double f1, double glide, double amplitude,
                     double attack, double decay, bool wrap = false)
{
    double phase = 0.0;
    const std::size_t first = FrameCount(start);
    for (std::size_t i = 0; i < FrameCount(length); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = t < glide ? f0 * std::pow(f1 / f0, t / glide) : f1;
        phase += 2.0 * kPi * frequency / kRate;
        Mix(out, first + i, amplitude * Envelope(t, attack, decay) * std::sin(phase), wrap);
    }
}

inline void AddTone(Samples& out, double start, double length, double frequency, double amplitude, double attack,
                    double decay, bool wrap = false)
{
    AddGlide(out, start, length, frequency, frequency, 0.0, amplitude, attack, decay, wrap);
}

// A struck bell or chime: a few inharmonic partials, the higher ones dying faster.
inline void AddBell(Samples& out, double start, double frequency, double amplitude, double ring = 1.0,
                    bool wrap = false)
{
    struct Partial {
        double ratio, level, decay;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 0.55}, {2.0, 0.45, 0.32}, {3.01, 0.22, 0.2}, {4.17, 0.12, 0.12}, {5.43, 0.06, 0.08}};
    for (const Partial& p : kPartials) {
        if (frequency * p.ratio < kRate / 2.2)
            AddTone(out, start, 5.0 * p.decay * ring, frequency * p.ratio, amplitude * p.level, 0.003, p.decay * ring,
                    wrap);
    }
}

// A soft mallet: a warm fundamental and a quickly fading overtone.
inline void AddPluck(Samples& out, double start, double frequency, double amplitude, double ring = 0.6,
                     bool wrap = false)
{
    AddTone(out, start, 5.0 * ring, frequency, amplitude, 0.004, ring, wrap);
    AddTone(out, start, 0.3, frequency * 4.0, amplitude * 0.18, 0.002, 0.04, wrap);
    AddTone(out, start, 2.0 * ring, frequency * 2.0, amplitude * 0.2, 0.004, ring * 0.4, wrap);
}

// A slow, slightly detuned pad note that swells in and fades out over its length.
inline void AddPad(Samples& out, double start, double length, double frequency, double amplitude, bool wrap = false)
{
    const std::size_t first = FrameCount(start);
    const std::size_t frames = FrameCount(length + 0.6);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = std::min(1.0, t / 0.5);
        const double fade = t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / 0.6);
        const double w = 2.0 * kPi * frequency * t;
        const double voice = std::sin(w) + 0.5 * std::sin(w * 1.004 + 1.0) + 0.25 * std::sin(2.0 * w * 0.998);
        Mix(out, first + i, amplitude * swell * fade * voice / 1.75, wrap);
    }
}

// A burst of filtered noise.
inline void AddNoiseBurst(Samples& out, Noise& noise, double start, double length, double amplitude, double attack,
                          double decay, double lowpassHertz, double highpassHertz, bool wrap = false)
{
    Lowpass low(lowpassHertz);
    Highpass high(highpassHertz);
    const std::size_t first = FrameCount(start);
    for (std::size_t i = 0; i < FrameCount(length); ++i) {
        const double t = static_cast<double>(i) / kRate;
        Mix(out, first + i, amplitude * Envelope(t, attack, decay) * high(low(noise())), wrap);
    }
}

// Air moving past: band-passed noise whose centre rises to a peak and falls,
// under a smooth rise and fall of loudness.
inline void AddSwish(Samples& out, Noise& noise, double start, double length, double lowHertz, double peakHertz,
                     double damping, double amplitude)
{
    Bandpass band;
    const std::size_t first = FrameCount(start);
    for (std::size_t i = 0; i < FrameCount(length); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(FrameCount(length));
        const double shape = std::sin(kPi * std::pow(x, 0.7));
        const double centre = lowHertz + (peakHertz - lowHertz) * shape;
        Mix(out, first + i, amplitude * shape * shape * band(noise(), centre, damping), false);
    }
}

// Scales to the given peak and fades the last few milliseconds, so that no
// sound ends on a click. A loop is only scaled.
inline void Finish(Samples& samples, double peak, bool loop = false)
{
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::fabs(s));
    if (largest > 0.0f) {
        const float scale = static_cast<float>(peak) / largest;
        for (float& s : samples)
            s *= scale;
    }
    if (loop)
        return;
    const std::size_t fade = std::min(samples.size(), FrameCount(0.012));
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace SoundSynth
