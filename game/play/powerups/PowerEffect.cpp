/*
 * Plays the visible and audible side of a power: HUD pictures, screen tints, particle emitters and
 * sound cues, read from XML by Load. Start creates the controls and emitters, Update moves
 * everything along the time left, and Stop releases or hands over what is still held and empties
 * the lists. Times count down, so a window opens at the larger value and closes at the smaller
 * one. Pictures are shared with the control list and emitters with the particle manager, so both
 * sides keep back pointers that have to be cleared when either goes first.
 */
#include "game/play/powerups/PowerEffect.h"

#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/modifiers/TimeSinkModifier.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/powerups/PowerHudService.h"
#include "game/play/powerups/PowerUp.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/XmlAttributeReaders.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tinyxml.h>

namespace {

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Anchor x and y are fractions of the virtual screen added to pos: on a screen 480 wide, anchor
// 0.5 and pos -20 give 220. The z of pos passes through unchanged.
Vector3 OnScreen(const Vector3& pos, const Vector3& anchor)
{
    return {pos.x + anchor.x * GetVirtualScreenWidth(), pos.y + anchor.y * GetVirtualScreenHeight(), pos.z};
}

// A missing attribute leaves value as it was, which is how the defaults in the structs survive
// loading.
void ReadVector(const TiXmlElement& element, const char* name, Vector3& value)
{
    if (const char* text = AttributeText(element, name))
        value = ParseVector3(text);
}

// The first of the two attributes that is there.
void ReadEither(const TiXmlElement& element, const char* first, const char* second, float& value)
{
    if (!ReadFloatAttribute(element, first, value))
        ReadFloatAttribute(element, second, value);
}

void ReadEither(const TiXmlElement& element, const char* first, const char* second, Vector3& value)
{
    if (AttributeText(element, first) != nullptr)
        ReadVector(element, first, value);
    else
        ReadVector(element, second, value);
}

// Replaces the top byte and keeps the colour. Bits of alpha above the lowest eight are shifted
// out, so 256 would come out as 0.
void SetAlpha(Colour& colour, std::uint32_t alpha) { colour.argb = (colour.argb & 0x00FFFFFFu) | (alpha << 24); }

// How far an element of the window [end, start] of the power's time is in.
float WindowValue(float current, float transitionTime, float dt, float timeLeft, float start, float end,
                  bool& movingOut)
{
    movingOut = false;
    // Without a transition the value is a plain switch, with both ends of the window counted as
    // inside.
    if (transitionTime <= 0.0f)
        return timeLeft >= end && timeLeft <= start ? 1.0f : 0.0f;
    if (timeLeft > start)
        return 0.0f;
    // The rise builds on the value of the last frame, so it depends on being called once per frame
    // with that frame's dt.
    if (timeLeft > end + transitionTime)
        return std::min(current + dt / transitionTime, 1.0f);
    // The fall is worked out from the time left alone. With end 2 and transitionTime 0.5 it begins
    // at 2.5 left, gives 0.5 at 2.25 and reaches 0 at 2.
    movingOut = true;
    return std::clamp((timeLeft - end) / transitionTime, 0.0f, 1.0f);
}

PowerEffectImage ReadImage(const TiXmlElement& element)
{
    PowerEffectImage image;
    image.texture.SetName(AttributeText(element, "texture"));
    // deferPoints takes precedence: when it is true, the defer attribute is not looked at.
    if (IsTrueAttribute(element, "deferPoints")) {
        image.deferKind = EffectDeferKind::Points;
    } else if (const char* defer = AttributeText(element, "defer")) {
        static const std::uint32_t points = HashNameLower("points");
        static const std::uint32_t time = HashNameLower("time");
        const std::uint32_t hash = defer[0] != '\0' ? HashNameLower(defer) : 0;
        image.deferKind = hash == points ? EffectDeferKind::Points
            : hash == time               ? EffectDeferKind::Time
                                         : EffectDeferKind::None;
    }
    ReadVector(element, "pos", image.pos);
    ReadVector(element, "anchor", image.anchor);
    image.drawOrder = ParseDrawOrder(AttributeText(element, "drawOrder"));
    ReadFloatAttribute(element, "pulseSpeed", image.pulseSpeed);
    // Each half of the pulse has its own attribute and falls back to the shared pulseScale; the
    // moves below work the same way with transitionMove.
    ReadEither(element, "pulseScalePositive", "pulseScale", image.pulseScalePositive);
    ReadEither(element, "pulseScaleNegative", "pulseScale", image.pulseScaleNegative);
    ReadFloatAttribute(element, "transitionTime", image.transitionTime);
    ReadEither(element, "transitionMoveIn", "transitionMove", image.moveIn);
    ReadEither(element, "transitionMoveOut", "transitionMove", image.moveOut);
    ReadFloatAttribute(element, "timeStart", image.timeStart);
    ReadFloatAttribute(element, "timeEnd", image.timeEnd);
    if (AttributeText(element, "scale") != nullptr) {
        ReadVector(element, "scale", image.size);
        // Tells StartImage to keep this size instead of taking the texture's.
        image.sizeGiven = true;
    }
    ParseColour(AttributeText(element, "colour"), image.colour);
    // The resulting mask is tested against kTransitionScale (1) and kTransitionFade (2), so the
    // order of these names has to stay in step with those constants.
    static const std::array<std::uint32_t, 2> transitions = {HashNameLower("scale"), HashNameLower("fade")};
    image.transitionFlags = ParseNameMask(AttributeText(element, "transition"), transitions);
    image.scaleToScreen = IsTrueAttribute(element, "scaleToScreen");
    return image;
}

PowerEffectTint ReadTint(const TiXmlElement& element)
{
    PowerEffectTint tint;
    ReadFloatAttribute(element, "timeStart", tint.timeStart);
    ReadFloatAttribute(element, "timeEnd", tint.timeEnd);
    // The order matters: tint fills both colours first, then backTint and hudTint replace their
    // own one. A tint of 0.5 with a hudTint of 1 therefore darkens the world and leaves the HUD
    // alone.
    ParseFloatTriple(AttributeText(element, "tint"), tint.backTint);
    if (AttributeText(element, "tint") != nullptr)
        tint.hudTint = tint.backTint;
    ParseFloatTriple(AttributeText(element, "backTint"), tint.backTint);
    ParseFloatTriple(AttributeText(element, "hudTint"), tint.hudTint);
    ReadFloatAttribute(element, "transitionTime", tint.transitionTime);
    return tint;
}

// The emitter runs on by itself unless one of its sets emits for good.
bool EmitsForGood(std::uint32_t hash)
{
    const EmitterTemplate* emitter = ParticleManager::GetInstance().GetDefinitions().FindEmitter(hash);
    if (emitter == nullptr)
        return false;
    // A stop time of zero or below counts as no end, but such a set matters here only if it also
    // emits at a steady rate.
    return std::any_of(emitter->sets.begin(), emitter->sets.end(),
                       [](const ParticleSet& set) { return set.stop <= 0.0f && set.perSec > 0.0f; });
}

// The time sink of a power, or null once it has run out (the time it kept
// back is then on its way to the clock).
const TimeSinkModifier* FindTimeSink(const PowerUp& power)
{
    // PowerUp::Update erases a modifier as soon as it has finished, so a sink that has run out is
    // no longer found here.
    for (const std::unique_ptr<GameModifier>& modifier : power.m_modifiers) {
        if (modifier->GetType() == ModifierType::TimeSink)
            return static_cast<const TimeSinkModifier*>(modifier.get());
    }
    return nullptr;
}

// The bought power that makes every time bonus count twice.
std::uint32_t ScoreDoublerHash()
{
    static const std::uint32_t hash = HashNameLower("score_mult");
    return hash;
}

}  // namespace

int ParseDrawOrder(const char* text)
{
    // A missing attribute gives the same layer as the default of PowerEffectImage::drawOrder,
    // while a misspelt name ends at 0, the same as "none".
    if (text == nullptr)
        return 1;
    struct Order {
        const char* name;
        int bits;
    };
    static const Order kOrders[] = {{"none", 0},           {"normal", 1},         {"post", 8},
                                    {"before_splats", 64}, {"after_splats", 128}, {"before_bomb", 256},
                                    {"after_bomb", 512},   {"top_most", 1024}};
    if (text[0] == '\0')
        return 0;
    const std::uint32_t hash = HashNameLower(text);
    for (const Order& order : kOrders) {
        if (HashNameLower(order.name) == hash)
            return order.bits;
    }
    return 0;
}

PowerEffect::~PowerEffect()
{
    // What still points back at this effect forgets it.
    for (PowerEffectImage& image : m_images) {
        // The callback holds the address of this effect; left in place, a later removal of the
        // control would call into a destroyed object.
        if (image.control != nullptr)
            image.control->m_onRemoved.Clear();
    }
    for (PowerEffectEmitter& record : m_emitters) {
        // The owner is cleared only if it points at this very record. A copied record holds the
        // same emitter pointer but a different address, and must not cut the link of the other.
        if (record.emitter != nullptr && record.emitter->owner == &record.emitter)
            record.emitter->owner = nullptr;
    }
}

// Appends to the lists without clearing them, so loading twice into one effect would double its
// content.
void PowerEffect::Load(const TiXmlElement& element)
{
    const char* name = AttributeText(element, "name");
    m_name = name != nullptr ? name : "void";
    m_nameHash = HashNameLower(m_name.c_str());
    ReadFloatAttribute(element, "length", m_length);
    // A positive length arms the effect's own clock, which Update then prefers to the times passed
    // in.
    if (m_length > 0.0f)
        m_duration = m_length;

    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* hardware = AttributeText(*child, "hardware");
        // Elements marked for slow hardware are left out, whatever their kind.
        if (hardware != nullptr && std::strcmp(hardware, "slow") == 0)
            continue;
        const char* kind = child->Value();
        if (std::strcmp(kind, "image") == 0) {
            m_images.push_back(ReadImage(*child));
        } else if (std::strcmp(kind, "emmiter") == 0) {
            // The element is matched exactly as spelt in the test above, so the data has to write
            // "emmiter" too.
            PowerEffectEmitter& emitter = m_emitters.emplace_back();
            const char* particle = AttributeText(*child, "particle");
            emitter.particleHash = particle != nullptr ? HashNameLower(particle) : 0;
            ReadVector(*child, "pos", emitter.pos);
            ReadVector(*child, "anchor", emitter.anchor);
        } else if (std::strcmp(kind, "tint") == 0) {
            m_tints.push_back(ReadTint(*child));
        } else if (std::strcmp(kind, "sound") == 0) {
            PowerEffectSound& sound = m_sounds.emplace_back();
            if (const char* cue = AttributeText(*child, "name"))
                sound.name = cue;
            ReadFloatAttribute(*child, "timeStart", sound.timeStart);
            ReadFloatAttribute(*child, "timeEnd", sound.timeEnd);
        } else {
            LogDataProblem("power-ups", "effect \"%s\": unknown element <%s> skipped", m_name.c_str(), kind);
        }
    }
}

void PowerEffect::PreloadTextures()
{
    for (PowerEffectImage& image : m_images)
        image.texture.Load();
}

// Expects a loaded effect that is not already running, since it creates a new control for every
// picture.
void PowerEffect::Start()
{
    ParticleManager& particles = ParticleManager::GetInstance();
    for (PowerEffectEmitter& record : m_emitters) {
        if (!particles.HasEmitterTemplate(record.particleHash))
            continue;
        ParticleEmitter* emitter = particles.CreateEmitter(record.particleHash);
        if (emitter == nullptr)
            continue;
        emitter->position = OnScreen(record.pos, record.anchor);
        // An emitter that ends by itself is left to the particle manager and not remembered. One
        // that emits for good has to be kept, because Stop must release it.
        if (EmitsForGood(record.particleHash)) {
            record.emitter = emitter;
            // The emitter now holds the address of this slot, so m_emitters must not grow or be
            // reordered while the effect runs.
            emitter->owner = &record.emitter;
        }
    }
    for (PowerEffectImage& image : m_images)
        StartImage(image);
}

// Creates the control and puts it in the state UpdateImage would give at transition 0, so nothing
// flashes up before the first update. The removal callback is bound to this object, so the effect
// must stay at its address once started.
void PowerEffect::StartImage(PowerEffectImage& image)
{
    PowerHudService& hud = GetPowerHudService();
    HUDControl3d* control = image.deferKind == EffectDeferKind::Points ? hud.CreateScoreBoard(m_owner)
        : image.deferKind == EffectDeferKind::Time                     ? hud.CreateTimeSinkDisplay(m_owner)
                                                                       : new HUDControl3d;
    image.control = control;
    image.texture.Load();
    control->m_texture = Brimsel::SmartPtr<Brimsel::Texture>(image.texture.GetTexture());
    // Has to follow the texture load above, since the size is read from the texture.
    if (!image.sizeGiven)
        image.size = {TextureWidth(control->m_texture), TextureHeight(control->m_texture), 0.0f};
    // At transition 0 the picture stands the full moveIn away from its resting place.
    control->m_position = Plus(OnScreen(image.pos, image.anchor), image.moveIn);
    control->m_colour = image.colour;
    control->m_layerMask = image.drawOrder;
    control->m_size = (image.transitionFlags & PowerEffectImage::kTransitionScale) != 0 ? Vector3() : image.size;
    if (image.scaleToScreen) {
        control->m_size.x *= GetVirtualScreenWidth() / 480.0f;
        control->m_size.y *= GetVirtualScreenHeight() / 360.0f;
    }
    if ((image.transitionFlags & PowerEffectImage::kTransitionFade) != 0)
        SetAlpha(control->m_colour, 0);
    // The list may destroy the picture before the effect ends (a round torn
    // down); the effect must then forget it.
    control->m_onRemoved =
        Brimsel::Delegate1<void, HUDControl*>::Callee<PowerEffect>(this, &PowerEffect::OnControlRemoved).ToDelegate();
    // Without a list the control still belongs to the image: UpdateImage adds it once a list
    // exists, and HandOver deletes it if that has not happened.
    if (g_globals.controlList != nullptr) {
        g_globals.controlList->Add(control);
        image.added = true;
    } else {
        image.added = false;
    }
}

void PowerEffect::Update(float dt, float timeLeft, float totalTime)
{
    // The clock is read before it is lowered, so the first frame sees the full length. A length of
    // 2 with dt 0.5 gives 2, 1.5, 1 and 0.5; after that the caller's times apply.
    if (m_duration > 0.0f) {
        timeLeft = m_duration;
        m_duration -= dt;
        totalTime = m_length;
    }
    for (PowerEffectImage& image : m_images)
        UpdateImage(image, dt, timeLeft, totalTime);

    ControlList* list = g_globals.controlList;
    for (PowerEffectTint& tint : m_tints) {
        bool movingOut = false;
        // The window is used only by tints with a transition time; the others stay at full
        // strength for as long as the effect is updated.
        tint.value = tint.transitionTime > 0.0f
            ? WindowValue(tint.value, tint.transitionTime, dt, timeLeft, totalTime * tint.timeStart,
                          totalTime * tint.timeEnd, movingOut)
            : 1.0f;
        // The value above has already moved on, so a tint keeps its pace while there is no list to
        // colour.
        if (list == nullptr)
            continue;
        float* world[3] = {&list->m_worldTint.x, &list->m_worldTint.y, &list->m_worldTint.z};
        float* hud[3] = {&list->m_hudTint.x, &list->m_hudTint.y, &list->m_hudTint.z};
        // The factors are multiplied into the list's tints, so several tints add up. A backTint of
        // 0.5 at value 0.5 gives 1 - 0.5 * 0.5 = 0.75. The clamp keeps each factor at 1 or below,
        // so a tint can darken but not brighten.
        for (std::size_t i = 0; i < 3; ++i) {
            *world[i] *= std::clamp(1.0f + (tint.backTint[i] - 1.0f) * tint.value, 0.0f, 1.0f);
            *hud[i] *= std::clamp(1.0f + (tint.hudTint[i] - 1.0f) * tint.value, 0.0f, 1.0f);
        }
    }

    // Emission is cut shortly before the end, so that particles already in flight have some time
    // to finish before Stop releases the emitter.
    if (timeLeft < 0.8f) {
        for (PowerEffectEmitter& record : m_emitters) {
            if (record.emitter != nullptr)
                record.emitter->rate = 0.0f;
        }
    }
    UpdateSounds(timeLeft, totalTime);
}

void PowerEffect::UpdateImage(PowerEffectImage& image, float dt, float timeLeft, float total)
{
    HUDControl3d* control = image.control;
    // OnControlRemoved has cleared the pointer: the list destroyed the picture and the rest of the
    // effect carries on without it.
    if (control == nullptr)
        return;
    if (!image.added && g_globals.controlList != nullptr) {
        g_globals.controlList->Add(control);
        image.added = true;
    }
    if (m_owner != nullptr && image.deferKind == EffectDeferKind::Points) {
        GetPowerHudService().ShowWithheldPoints(control, std::max(m_owner->m_deferredPoints, 0));
    } else if (m_owner != nullptr && image.deferKind == EffectDeferKind::Time) {
        // Once the sink is gone the display is no longer told a time. Owning the doubler only
        // changes the flag passed along, not the seconds.
        if (const TimeSinkModifier* sink = FindTimeSink(*m_owner))
            GetPowerHudService().ShowBonusTime(control, std::max(sink->m_deferredTime, 0.0f),
                                               PowerUpManager::GetInstance().OwnsPower(ScoreDoublerHash()));
    }
    bool movingOut = false;
    image.transition = WindowValue(image.transition, image.transitionTime, dt, timeLeft, total * image.timeStart,
                                   total * image.timeEnd, movingOut);
    // Squaring eases the movement: at transition 0.5 only 0.25 of the distance is left, and a
    // scaling picture already has 0.75 of its size.
    const float away = (1.0f - image.transition) * (1.0f - image.transition);
    control->m_position =
        Plus(OnScreen(image.pos, image.anchor), Scaled(movingOut ? image.moveOut : image.moveIn, away));
    Vector3 size = (image.transitionFlags & PowerEffectImage::kTransitionScale) != 0 ? Scaled(image.size, 1.0f - away)
                                                                                     : image.size;
    if (image.scaleToScreen) {
        size.x *= GetVirtualScreenWidth() / 480.0f;
        size.y *= GetVirtualScreenHeight() / 360.0f;
    }
    // The alpha follows the transition directly, without the easing, and starts from image.colour
    // rather than the control's colour, so the fade does not compound from frame to frame. An
    // alpha of 200 at 0.5 gives 100.
    if ((image.transitionFlags & PowerEffectImage::kTransitionFade) != 0)
        SetAlpha(control->m_colour,
                 static_cast<std::uint32_t>(static_cast<float>(image.colour.GetAlpha()) * image.transition));
    // The sum goes through a 64-bit integer before it is narrowed to the angle type, so a large
    // step does not overflow in the conversion from float.
    image.pulseAngle = static_cast<Angle16>(
        static_cast<std::int64_t>(static_cast<float>(image.pulseAngle) + image.pulseSpeed * dt * 32760.0f));
    float s = SinAngle16(image.pulseAngle);
    // The two halves of the wave have separate strengths. A sine of 0.5 with pulseScalePositive
    // 0.2 enlarges the picture by a tenth, on top of the transition's scaling.
    s *= s > 0.0f ? image.pulseScalePositive : image.pulseScaleNegative;
    control->m_size = Scaled(size, 1.0f + s);
}

// Cues wait until the time left falls to their start and are dropped from the list when done.
// After an erase the index stays put, because the next cue has moved into its place.
void PowerEffect::UpdateSounds(float timeLeft, float total)
{
    SoundEffectPool* pool = g_globals.soundEffectPool;
    for (std::size_t i = 0; i < m_sounds.size();) {
        PowerEffectSound& sound = m_sounds[i];
        const float start = total * sound.timeStart;
        const float end = total * sound.timeEnd;
        if (timeLeft > start) {
            ++i;
            continue;
        }
        // A negative end marks a cue that is played once. It is forgotten at once, so Stop does
        // not cut it off.
        if (end < 0.0f) {
            PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), sound.name.c_str(), pool);
            m_sounds.erase(m_sounds.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Raises the start far above the total, so that a power whose time is extended does not
        // push a cue already begun back into waiting. With a total of 10 the start becomes 1000.
        sound.timeStart = 100.0f;
        // If no channel came back, the cue is tried again on the next update until its window
        // ends.
        if (sound.channel == nullptr)
            sound.channel = PlaySoundCue(0.66f, 1.0f, SoundFinishedDelegate(), sound.name.c_str(), pool);
        if (timeLeft < end) {
            if (sound.channel != nullptr)
                StopSoundCue(sound.name.c_str(), sound.channel, pool);
            m_sounds.erase(m_sounds.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// Empties all four lists, so the effect cannot be started again without new content. A second call
// finds nothing to do.
void PowerEffect::Stop()
{
    ParticleManager& particles = ParticleManager::GetInstance();
    for (PowerEffectEmitter& record : m_emitters) {
        if (record.emitter != nullptr)
            particles.ReleaseEmitter(record.emitter);
        record.emitter = nullptr;
    }
    // Has to run before the lists are cleared, since the images hold the pointers to the controls.
    for (PowerEffectImage& image : m_images)
        HandOver(image);
    m_emitters.clear();
    m_images.clear();
    m_tints.clear();
    for (PowerEffectSound& sound : m_sounds) {
        if (sound.channel != nullptr)
            StopSoundCue(sound.name.c_str(), sound.channel, g_globals.soundEffectPool);
    }
    m_sounds.clear();
}

// Compares the pointer without touching the control. Clearing it makes UpdateImage and HandOver
// pass over this picture.
void PowerEffect::OnControlRemoved(HUDControl* control)
{
    for (PowerEffectImage& image : m_images) {
        if (image.control == control)
            image.control = nullptr;
    }
}

void PowerEffect::HandOver(PowerEffectImage& image)
{
    HUDControl3d* control = image.control;
    image.control = nullptr;
    if (control == nullptr)
        return;
    // From here the control may outlive the effect, so it must not call back into it.
    control->m_onRemoved.Clear();
    if (!image.added) {
        // Never listed: nobody else owns it.
        delete control;
        return;
    }
    if (g_globals.controlList == nullptr)
        return;
    // The share of the power's time still left decides whether it ran its course: up to 0.01
    // counts as finished, which is 0.1 of a total of 10. Without an owner or a total it is 0, and
    // so finished.
    const float fraction =
        m_owner != nullptr && m_owner->m_totalTime > 0.0f ? m_owner->m_timeLeft / m_owner->m_totalTime : 0.0f;
    PowerHudService& hud = GetPowerHudService();
    if (image.deferKind == EffectDeferKind::Points) {
        // A power that held nothing back pays nothing.
        const int withheld = m_owner != nullptr ? std::max(m_owner->m_deferredPoints, 0) : 0;
        // A finished power pays double what it withheld, 300 for 150; one that was cut short pays
        // nothing.
        hud.HandOverScoreBoard(control, fraction <= 0.01f ? withheld * 2 : 0);
    } else if (image.deferKind == EffectDeferKind::Time) {
        hud.HandOverTimeSinkDisplay(control, fraction <= 0.01f);
    } else {
        control->m_removeRequested = true;
    }
}
