/*
 * Throws juice drops toward the screen, turns them into flat splats once they pass a set depth,
 * then slides, recolours and fades them. GetFreeSplat hands out a pool slot and Launch fills it;
 * UpdateSplats moves the active slots, and Land switches a drop from flying to one of six shapes.
 * RenderSplats lets landed splats append quads to a shared vertex batch and draws it in one call.
 * Pool, batch, texture and sound timers sit in one static state, so CreateSplatPool must run
 * before a slot can be had and LoadSplatResources before anything is drawn.
 */
#include "game/play/splats/SplatEntity.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/MatrixManager.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/services/GameCues.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Rows are u from, u to, v from, v to, indexed by m_kind. Render halves u, so kinds 0 to 3 span
// 0.25 by 0.25 of the texture and kinds 4 and 5 span 0.5 by 0.25.
constexpr std::array<std::array<float, 4>, 6> kAtlas = {{
    {0.0f, 0.5f, 0.0f, 0.25f},
    {0.5f, 1.0f, 0.0f, 0.25f},
    {0.0f, 0.5f, 0.25f, 0.5f},
    {0.5f, 1.0f, 0.25f, 0.5f},
    {0.0f, 1.0f, 0.5f, 0.75f},
    {0.0f, 1.0f, 0.75f, 1.0f},
}};
constexpr std::array<float, 6> kLandingFactor = {1.6f, 1.6f, 1.6f, 1.6f, 2.9f, 2.9f};
constexpr std::array<float, 6> kSlideRate = {2.5f, 2.5f, 2.5f, 2.9f, 0.0f, 0.0f};
constexpr Angle16 kQuarterTurn = 90 * 182;

struct SplatState {
    std::unique_ptr<SplatEntity[]> pool;
    int count = 0;
    int next = 0;
    int active = 0;
    std::array<ImmediateVertex, kSplatPoolSize * 6> batch{};
    int batchQuads = 0;
    Brimsel::SmartPtr<Brimsel::Texture> texture;
    bool loaded = false;
    std::array<float, 3> soundTimers{};
    float dripTimer = 0.0f;
};

SplatState& State()
{
    static SplatState state;
    return state;
}

bool TopBit(std::uint32_t draw) { return (draw & 0x80000000u) != 0; }
bool TopTwoClear(std::uint32_t draw) { return (draw >> 30) == 0; }
std::uint32_t Draw() { return GlobalRandom.NextInt(0); }

// The second remainder keeps negative indices in range: Wrap(-1, 5) is 4. It also strips the
// critical offset, so 8 with 5 fruit gives 3. The count must not be 0.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

void SetAxes(SplatEntity& splat, float lengthB)
{
    const Angle16 r = Angle16FromDegrees(splat.m_rotation);
    const auto b = static_cast<Angle16>(r + kQuarterTurn);
    splat.m_axisA = {0.5f * CosAngle16(r), 0.5f * SinAngle16(r), 0.0f};
    splat.m_axisB = {lengthB * CosAngle16(b), lengthB * SinAngle16(b), 0.0f};
}

bool IsOnlySprinkle(int colourIndex)
{
    const FruitInfo* info = GetFruitInfo(colourIndex);
    return colourIndex < GetFruitCount() && info != nullptr && info->onlySprinkle;
}

// Clamps first because converting a negative float to an unsigned integer is undefined.
std::uint32_t Channel(float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

void SplatEntity::Init()
{
    m_kind = -1;
    m_active = true;
}

void SplatEntity::Launch(bool streaks, int colourIndex, Vector3 position, Vector3 velocity)
{
    const int fruitCount = GetFruitCount();
    // Without fruit there is no colour to take (and no count to wrap by).
    if (fruitCount == 0) {
        m_active = false;
        return;
    }
    m_streaks = streaks;
    if (colourIndex >= fruitCount) {
        m_colourTimer = 1.5f;
        m_colour = GetCriticalColour();
    } else {
        m_colourTimer = 0.0f;
        GetFruitColour(&m_colour, colourIndex);
    }
    m_flipV = TopBit(Draw());
    m_baseAlpha = static_cast<float>(m_colour.GetAlpha());
    m_position = {position.x, position.y, 0.0f};
    m_velocity = velocity;
    const float s = velocity.Length();
    // Uses the incoming speed, so it comes after Length and before the scaling. A speed of 100
    // gives -200 less a random part, about -1200 after the factor of 6, which carries the drop to
    // the landing depth.
    m_velocity.z = -0.5f * s - 150.0f - GlobalRandom.NextFloat(10.0f);
    m_velocity.y *= 1.5f;
    Vector3::Scale(m_velocity, m_velocity, 6.0f);
    m_rotation = static_cast<float>(GlobalRandom.NextInt(360));
    m_colourIndex = colourIndex;
    m_seeds = GetFruitInfo(Wrap(colourIndex, fruitCount))->hasSplatSeeds;
    const float size = 10.0f + GlobalRandom.NextFloat(10.0f);
    m_size = {size, -size, size};
    // Must precede the test below, since Init sets m_active and would revive a drop that was just
    // rejected.
    Init();
    if (TopTwoClear(Draw()) || m_colour.GetAlpha() == 0 ||
        (IsOnlySprinkle(colourIndex) && GlobalRandom.NextInt(3) == 0))
        m_active = false;
    SetAxes(*this, 0.5f);
}

void SplatEntity::Land()
{
    // With even draws a quarter of landings take kind 2 or 3. The rest take kind 0 one time in
    // six, else kind 1; 3ull widens the product so it cannot wrap. The streak and sprinkle steps
    // may then override this, so their order matters.
    if (TopTwoClear(Draw()))
        m_kind = TopBit(Draw()) ? 3 : 2;
    else
        m_kind = 3ull * Draw() < (1ull << 31) ? 0 : 1;
    if (m_streaks && !TopBit(Draw()))
        m_kind = TopBit(Draw()) ? 5 : 4;
    if (IsOnlySprinkle(m_colourIndex))
        m_kind = TopBit(Draw()) ? 3 : 2;
    if (m_kind >= 4) {
        // Reads the flight direction before the velocity is cleared below. The angle is negated
        // because m_size.y is negative and mirrors the axes again in Render. The shorter second
        // axis makes the quad twice as long as wide, like the streak cells.
        m_rotation = -static_cast<float>(Atan2ToAngle16(m_velocity.y, m_velocity.x)) / 182.0f +
            GlobalRandom.NextFloat(45.0f) - 22.0f;
        SetAxes(*this, 0.25f);
    }
    m_position.z = -50.0f;
    m_velocity = Vector3{};
    // A size of 10 grows to 40 for kinds 0 to 3 and to 72.5 for the streaks.
    Vector3::Scale(m_size, m_size, kLandingFactor[static_cast<std::size_t>(m_kind)] * 2.5f);
    static int coconut = -2;
    static int coconutTableSize = -1;
    // The looked-up index is kept until the fruit count changes; starting at -1 forces the first
    // lookup.
    if (coconutTableSize != GetFruitCount()) {
        coconut = FindFruitIndex("coconut");
        coconutTableSize = GetFruitCount();
    }
    if (m_colourIndex == coconut)
        PlaySplatterSound(0);
    else
        PlaySplatterSound(m_size.x <= 30.0f ? 1 : 2);
    // Above 1 this value still draws at full base alpha, so the surplus is the time a splat stays
    // before it starts to fade.
    m_alpha = 3.75f + GlobalRandom.NextFloat(2.5f);
    m_fadeSpeed = 0.375f + GlobalRandom.NextFloat(0.25f);
    SplatState& state = State();
    // Arms one delayed drip; UpdateSplats must first have run the timer below -0.5, which spaces
    // the drips out.
    if (GlobalRandom.NextInt(10) == 0 && state.dripTimer < -0.5f)
        state.dripTimer = 0.25f;
}

void SplatEntity::Update(float dt)
{
    const float d = 1.5f * dt;
    const float t = g_globals.frameTime;
    // Movement and the colour change run on the global frame time, while sliding and fading use dt
    // scaled by 1.5.
    m_position.x += m_velocity.x * t;
    m_position.y += m_velocity.y * t;
    m_position.z += m_velocity.z * t;
    if (m_kind < 0) {
        if (m_position.z < -50.0f)
            Land();
        // Also runs in the landing frame, after Land has cleared the velocity, so a landed splat
        // begins with a slight downward drift.
        m_velocity.y -= 10.0f * t;
        return;
    }
    const auto kind = static_cast<std::size_t>(m_kind);
    // Sliding begins shortly before the fade shows at 1. Lowering the negative m_size.y stretches
    // the splat; streaks have rate 0 and keep their shape.
    if (m_alpha <= 1.25f) {
        m_velocity.y = std::max(m_velocity.y - kSlideRate[kind] * d, -50.0f);
        m_size.y = std::max(m_size.y - kSlideRate[kind] * d, -200.0f);
    }
    if (m_colourTimer > 0.0f) {
        m_colourTimer = std::max(m_colourTimer - t, 0.0f);
        // Holds the critical colour until 0.5 is left on the timer, then blends: 0.25 left gives k
        // = 0.5, halfway to the fruit colour.
        const float k = 1.0f - std::clamp(2.0f * m_colourTimer, 0.0f, 1.0f);
        const int fruitCount = GetFruitCount();
        Colour fruit;
        if (fruitCount > 0)
            GetFruitColour(&fruit, Wrap(m_colourIndex, fruitCount));
        const Colour critical = GetCriticalColour();
        auto mix = [k](std::uint32_t from, std::uint32_t to) {
            // Converts to float before subtracting, as an unsigned difference would wrap when the
            // target channel is lower.
            return static_cast<float>(from) + k * (static_cast<float>(to) - static_cast<float>(from));
        };
        m_colour.argb = (m_colour.argb & 0xFF000000u) | Channel(mix(critical.GetRed(), fruit.GetRed())) << 16 |
            Channel(mix(critical.GetGreen(), fruit.GetGreen())) << 8 |
            Channel(mix(critical.GetBlue(), fruit.GetBlue()));
        m_baseAlpha = mix(critical.GetAlpha(), fruit.GetAlpha());
    }
    m_alpha -= m_fadeSpeed * d;
    if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_active = false;
    }
    m_colour.argb = (m_colour.argb & 0x00FFFFFFu) | Channel(std::min(m_alpha * m_baseAlpha, m_baseAlpha)) << 24;
}

void SplatEntity::Render()
{
    SplatState& state = State();
    if (state.batchQuads >= kSplatPoolSize || m_kind < 0)
        return;
    const std::array<float, 4>& cell = kAtlas[static_cast<std::size_t>(m_kind)];
    float uA = cell[0] * 0.5f;
    float uB = cell[1] * 0.5f;
    float vA = cell[2];
    float vB = cell[3];
    // Seeded shapes lie in the right half of the texture: kind 1 moves from u 0.25..0.5 to
    // 0.75..1.
    if (m_seeds) {
        uA += 0.5f;
        uB += 0.5f;
    }
    if (m_flipV)
        std::swap(vA, vB);
    auto corner = [this](float a, float b) {
        return Vector3{m_position.x + (b * m_axisB.x + a * m_axisA.x) * m_size.x,
                       m_position.y + (b * m_axisB.y + a * m_axisA.y) * m_size.y, 0.0f};
    };
    auto place = [this](ImmediateVertex& vertex, const Vector3& p, float u, float v) {
        vertex = ImmediateVertex{p.x, p.y, p.z, 0.0f, 0.0f, 1.0f, m_colour.argb, u, v};
    };
    ImmediateVertex* quad = &state.batch[static_cast<std::size_t>(state.batchQuads) * 6];
    place(quad[0], corner(1.0f, 1.0f), uB, vA);
    place(quad[1], corner(-1.0f, 1.0f), uA, vA);
    place(quad[2], corner(1.0f, -1.0f), uB, vB);
    // The second triangle reuses the two corners on the shared diagonal.
    quad[3] = quad[2];
    quad[4] = quad[1];
    place(quad[5], corner(-1.0f, -1.0f), uA, vB);
    ++state.batchQuads;
}

void CreateSplatPool()
{
    SplatState& state = State();
    state.pool = std::make_unique<SplatEntity[]>(kSplatPoolSize);
    state.count = kSplatPoolSize;
    state.next = 0;
}

SplatEntity* GetFreeSplat()
{
    SplatState& state = State();
    if (state.count == 0)
        return nullptr;
    int i = state.next;
    // The slot is not reserved here: until Launch makes it active, another call returns the same
    // one.
    if (!state.pool[static_cast<std::size_t>(i)].m_active)
        return &state.pool[static_cast<std::size_t>(i)];
    // Taking count steps brings i back to the remembered slot when none is free, so a busy splat
    // is then overwritten.
    for (int step = 0; step < state.count; ++step) {
        i = (i + 1) % state.count;
        if (!state.pool[static_cast<std::size_t>(i)].m_active)
            break;
    }
    state.next = i;
    return &state.pool[static_cast<std::size_t>(i)];
}

void UpdateSplats(float dt)
{
    SplatState& state = State();
    for (float& timer : state.soundTimers)
        if (timer > 0.0f)
            timer -= dt;
    if (state.dripTimer > 0.0f) {
        state.dripTimer -= dt;
        if (state.dripTimer <= 0.0f)
            PlayGameCue(TopBit(Draw()) ? "Pulp-drip-1" : "Pulp-drip-2");
    } else if (state.dripTimer >= -0.5f) {
        state.dripTimer -= dt;
    }
    int active = 0;
    for (int i = 0; i < state.count; ++i) {
        SplatEntity& splat = state.pool[static_cast<std::size_t>(i)];
        if (!splat.m_active)
            continue;
        splat.Update(dt);
        // Counts splats that were active on entry, including those whose fade ended in this
        // update.
        ++active;
    }
    state.active = active;
}

void RenderSplats()
{
    SplatState& state = State();
    state.batchQuads = 0;
    for (int i = 0; i < state.count; ++i) {
        SplatEntity& splat = state.pool[static_cast<std::size_t>(i)];
        if (splat.m_active && splat.m_kind >= 0)
            splat.Render();
    }
    if (!state.texture || state.batchQuads == 0)
        return;
    state.texture->Bind();
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::TranslateWorld({0.0f, 0.0f, -5500.0f});
    MatrixManager::Apply(true);
    DrawTriangleList(state.batch.data(), state.batchQuads * 6, nullptr);
    state.texture->Unbind();
}

void ClearAllSplats()
{
    SplatState& state = State();
    for (int i = 0; i < state.count; ++i)
        state.pool[static_cast<std::size_t>(i)].m_active = false;
}

void LoadSplatResources()
{
    SplatState& state = State();
    if (state.loaded)
        return;
    // Set whatever the load returns, so a texture that fails to load is not tried again until
    // UnloadSplatResources clears the flag.
    state.loaded = true;
    state.texture = LoadLocalisedTexture("white_splash.tex");
}

void UnloadSplatResources()
{
    SplatState& state = State();
    state.pool.reset();
    // A zero count keeps the loops and GetFreeSplat off the released pool. Loading again does not
    // rebuild it; CreateSplatPool must.
    state.count = 0;
    state.next = 0;
    state.loaded = false;
    state.texture = Brimsel::SmartPtr<Brimsel::Texture>();
}

void PlaySplatterSound(int size)
{
    static constexpr const char* kCues[3][2] = {
        {"Pulp-drip-1", "Pulp-drip-2"},
        {"Splatter-Small-1", "Splatter-Small-2"},
        {"Splatter-Medium-1", "Splatter-Medium-2"},
    };
    const auto index = static_cast<std::size_t>(std::clamp(size, 0, 2));
    float& timer = State().soundTimers[index];
    // Requests shorten the wait too: with 0.2 left, one call leaves 0.15 and stays silent. Each
    // size has its own timer, so sizes do not mute one another.
    timer -= 0.05f;
    if (timer > 0.0f)
        return;
    timer = 0.5f;
    PlayGameCue(TopBit(Draw()) ? kCues[index][0] : kCues[index][1]);
}

SplatEntity* GetSplatPool() { return State().pool.get(); }

int GetSplatCount() { return State().count; }

int GetActiveSplatCount() { return State().active; }
