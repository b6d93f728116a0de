#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Colour.h"
#include "engine/core/Vector.h"
#include "game/shared/NamedTexture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class HUDControl;
class HUDControl3d;
class PowerUp;
class TiXmlElement;
struct ParticleEmitter;
namespace Brimsel {
class BrimselSoundPC;
}

// Which withheld reward a picture shows.
enum class EffectDeferKind : std::int32_t {
    None = 0,
    Points = 1,  // the power's score board
    Time = 2,  // its time-bonus display
};

// One picture of an effect on the HUD.
struct PowerEffectImage {
    static constexpr std::uint32_t kTransitionScale = 1;
    static constexpr std::uint32_t kTransitionFade = 2;

    NamedTexture texture;
    HUDControl3d* control = nullptr;  // owned by the control list once added
    bool added = true;
    EffectDeferKind deferKind = EffectDeferKind::None;
    Vector3 pos;
    Vector3 anchor;  // fractions of the logical screen added to pos
    int drawOrder = 1;  // HUD layer bits
    Angle16 pulseAngle = 0;
    float pulseSpeed = 0.0f;
    float pulseScalePositive = 0.0f;
    float pulseScaleNegative = 0.0f;
    float transition = 0.0f;  // 0 out .. 1 in
    float transitionTime = 0.0f;
    Vector3 moveIn;
    Vector3 moveOut;
    float timeStart = 1.0f;
    float timeEnd = 0.0f;
    Vector3 size;
    bool sizeGiven = false;  // "scale" replaces the texture's size
    Colour colour{0xFFFFFFFFu};
    std::uint32_t transitionFlags = 0;
    bool scaleToScreen = false;
};

struct PowerEffectEmitter {
    std::uint32_t particleHash = 0;
    ParticleEmitter* emitter = nullptr;  // kept only while it runs on
    Vector3 pos;
    Vector3 anchor;
};

struct PowerEffectTint {
    float value = 0.0f;
    float transitionTime = 0.0f;
    float timeStart = 1.0f;
    float timeEnd = 0.0f;
    std::array<float, 3> backTint = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> hudTint = {0.0f, 0.0f, 0.0f};
};

struct PowerEffectSound {
    std::string name;  // the cue
    float timeStart = 1.0f;
    float timeEnd = -1.0f;  // below 0: played once
    Brimsel::BrimselSoundPC* channel = nullptr;
};

// The pictures, tints, emitters and cues of a power or of a standalone
// effect, each within its window of the power's time (fractions of its
// total time).
class PowerEffect {
public:
    PowerEffect() = default;
    // Copies are made of effects not yet started.
    PowerEffect(const PowerEffect&) = default;
    PowerEffect& operator=(const PowerEffect&) = default;
    // Pictures still listed and emitters still running forget the effect.
    ~PowerEffect();

    void Load(const TiXmlElement& element);
    void Start();
    // timeLeft and totalTime of the owning power; 0 and 0 for a standalone
    // effect, which runs on its own length.
    void Update(float dt, float timeLeft, float totalTime);
    void Stop();
    // Loads the pictures' textures that are not loaded yet.
    void PreloadTextures();
    // The control list let go of a picture (it was destroyed with the rest).
    void OnControlRemoved(HUDControl* control);

    std::vector<PowerEffectEmitter> m_emitters;
    std::vector<PowerEffectImage> m_images;
    std::vector<PowerEffectTint> m_tints;
    std::vector<PowerEffectSound> m_sounds;
    std::string m_name = "void";
    std::uint32_t m_nameHash = 0;
    PowerUp* m_owner = nullptr;  // null for a standalone effect
    float m_duration = 0.0f;  // own clock, counting down
    float m_length = 0.0f;

private:
    void StartImage(PowerEffectImage& image);
    void UpdateImage(PowerEffectImage& image, float dt, float timeLeft, float total);
    void UpdateSounds(float timeLeft, float total);
    void HandOver(PowerEffectImage& image);
};

// The HUD layer bits of a "drawOrder" name; a missing name is 1, an empty
// or unknown one 0.
int ParseDrawOrder(const char* text);
