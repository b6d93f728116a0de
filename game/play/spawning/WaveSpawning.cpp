/*
 * Chooses what a wave throws and computes each launch. ThrowFromSpawn draws a type from a spawn,
 * may swap it for a mode override or a global fruit, and passes it to SpawnFruit or SpawnBombs.
 * Both draw a start and a velocity for a throw from the bottom, let Place turn it to the spawn's
 * edge, and give the launch to m_world. ResolveTypes must have filled a spawn's typeIds
 * beforehand, or the spawn throws nothing. The per-wave counters and the blitz state carry over
 * from one throw to the next.
 */
#include "engine/core/Angle16.h"
#include "engine/core/NameHash.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Both are negative so that they cannot clash with a fruit index, which starts at 0.
constexpr std::int32_t kRandomFruit = -1;
constexpr std::int32_t kBomb = -2;
// Tries of a draw that must avoid one answer, so that lists made only of
// that answer cannot hang the throw.
constexpr int kRedrawLimit = 10;

// The integer part, held to the 32-bit range so that odd data cannot
// overflow it.
std::int32_t Truncate(float value)
{
    // The negated test catches NaN as well, which becomes 0; anything too low becomes the smallest
    // integer.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : std::numeric_limits<std::int32_t>::min();
    // The bound is 2 to the power of 31 because a float holds it exactly, unlike the largest
    // 32-bit integer.
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

bool IsSidePlacement(SpawnPlacement placement)
{
    return placement == SpawnPlacement::Left || placement == SpawnPlacement::Right ||
        placement == SpawnPlacement::LeftRight;
}

// The three spawns of power fruit: dropped from the top, or from a side.
const std::array<Spawn, 3>& BuiltInSpawns()
{
    // The order matters to PickBuiltInSpawn: 0 is the top, 1 and 2 are the sides. The array is
    // static because launches point at a spawn's gravity.
    static const std::array<Spawn, 3> spawns = [] {
        std::array<Spawn, 3> made;
        made[0].placement = SpawnPlacement::Top;
        made[0].gravity = {0.0f, -1.1f, 0.0f};
        made[0].horizmin = -0.5f;
        made[0].horizmax = 0.5f;
        made[0].velXscale = 0.666f;
        // No vertical speed at the start, so gravity alone brings the fruit down.
        made[0].velYscale = 0.0f;
        made[0].dt = 0.75f;
        made[0].timer = -3.0f;
        for (std::size_t i = 1; i < 3; ++i) {
            made[i].placement = i == 1 ? SpawnPlacement::Right : SpawnPlacement::Left;
            made[i].horizmin = -1.0f;
            made[i].horizmax = -0.5f;
            made[i].velYscale = 0.75f;
            made[i].timer = -3.0f;
        }
        return made;
    }();
    return spawns;
}

// Where a throw starts and how it leaves, for an edge of the screen.
struct EdgeThrow {
    float x = 0.0f;
    // The y of the bottom edge, hence negative; Place derives the other edges from it.
    std::int32_t y0 = 0;
    float spread = 20.0f;
};

EdgeThrow DrawEdgeX(const Spawn* spawn, GameRandom& random)
{
    const float horizmin = spawn != nullptr ? spawn->horizmin : -1.0f;
    const float horizmax = spawn != nullptr ? spawn->horizmax : 1.0f;
    EdgeThrow edge;
    const std::int32_t range = Truncate(horizmax * 150.0f - horizmin * 150.0f);
    // For -0.5 to 0.5 the range is 150, which gives whole positions from -75 to 74.
    edge.x = static_cast<float>(
        Truncate(horizmin * 150.0f + static_cast<float>(random.NextInt(static_cast<std::uint32_t>(range)))));
    edge.y0 = Truncate(-GetVirtualScreenHeight() * 0.5f);
    // The fan of throw angles in degrees, narrower for throws from a side.
    edge.spread = spawn != nullptr && IsSidePlacement(spawn->placement) ? 12.0f : 20.0f;
    return edge;
}

// Turns a bottom throw into one from the placement's edge.
void Place(SpawnPlacement placement, const EdgeThrow& edge, float speed, const Spawn* spawn, GameRandom& random,
           ThrowLaunch& launch)
{
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    launch.position = {edge.x, static_cast<float>(edge.y0), 0.0f};
    launch.offScreenDirection = {0.0f, -1.0f, 0.0f};
    // LeftRight is settled first, by the top bit of a draw, so the switch sees one definite side.
    if (placement == SpawnPlacement::LeftRight)
        placement = (random.NextInt(0) & 0x80000000u) != 0 ? SpawnPlacement::Right : SpawnPlacement::Left;
    switch (placement) {
    case SpawnPlacement::Top:
        // Mirrors the bottom throw through the centre and sends it down at half its vertical
        // speed.
        launch.position = {-edge.x, static_cast<float>(-edge.y0), 0.0f};
        launch.velocity.x = -launch.velocity.x;
        launch.velocity.y = -0.5f * launch.velocity.y;
        launch.offScreenDirection = {0.0f, 1.0f, 0.0f};
        break;
    case SpawnPlacement::Right:
    case SpawnPlacement::Left: {
        const std::int32_t hh = -edge.y0;
        const float gravityY = spawn != nullptr ? spawn->gravity.y : -1.0f;
        // Turns the position along the bottom into one along the side, scaled by the screen's
        // proportions. On a 480 by 320 screen, an x of -100 with y0 at -160 becomes (240, -66).
        launch.position = {static_cast<float>(Truncate(w * static_cast<float>(hh) / h)),
                           static_cast<float>(Truncate(h * edge.x / w)), 0.0f};
        // Saved because the next line overwrites the x that the new vertical speed needs.
        const float oldVx = launch.velocity.x;
        // The upward speed becomes the inward speed, at three quarters. The vertical speed gets a
        // lift against gravity: with gravity -1 and speed 10 it is 6.5.
        launch.velocity.x = -0.75f * launch.velocity.y;
        launch.velocity.y = oldVx - gravityY * speed * 0.65f;
        launch.offScreenDirection = {1.0f, 0.0f, 0.0f};
        launch.sidewaysNudge = -0.01f;
        // The left is the right mirrored in x, so its y values stand.
        if (placement == SpawnPlacement::Left) {
            launch.position.x = -launch.position.x;
            launch.velocity.x = -launch.velocity.x;
            launch.offScreenDirection = {-1.0f, 0.0f, 0.0f};
            launch.sidewaysNudge = 0.01f;
        }
        break;
    }
    default: break;
    }
}

}  // namespace

std::int32_t WaveManager::Count(const Spawn& spawn, float played, GameRandom& random)
{
    // Both bounds grow with the waves played and the upper one is excluded. With min 2, max 5,
    // both increments 0.5 and 3 played, the bounds are 3 and 6 and the count is 3 to 5. If they
    // meet or cross, the lower one is the count.
    const std::int32_t lo = std::max(Truncate(spawn.min + spawn.minInc * played), 0);
    const std::int32_t hi = std::max(Truncate(spawn.max + spawn.maxInc * played), 0);
    if (hi - lo < 1)
        return lo;
    return lo + static_cast<std::int32_t>(random.NextInt(static_cast<std::uint32_t>(hi - lo)));
}

// A type name's id: -2 for a bomb, one fruit for the wave for "1fruit", else
// the fruit of that name (-1, a random fruit, when there is none).
std::int32_t WaveManager::ResolveTypeName(const std::string& name)
{
    static const std::uint32_t bombHash = HashNameLower("bomb");
    static const std::uint32_t oneFruitHash = HashNameLower("1fruit");
    const std::uint32_t hash = HashNameLower(name.c_str());
    if (hash == bombHash)
        return kBomb;
    if (hash == oneFruitHash)
        return m_world->PickRandomFruit(false);
    return m_world->FindFruitIndex(name.c_str());
}

void WaveManager::ResolveTypes(Spawn& spawn)
{
    // The list is shared between copies of a Spawn. One of the right size is refilled in place, so
    // the copies see the new ids; otherwise this Spawn gets a list of its own.
    if (!spawn.typeIds || spawn.typeIds->size() != spawn.types.size())
        spawn.typeIds = std::make_shared<std::vector<std::int32_t>>(spawn.types.size(), kRandomFruit);
    for (std::size_t i = 0; i < spawn.types.size(); ++i)
        (*spawn.typeIds)[i] = ResolveTypeName(spawn.types[i]);
}

void WaveManager::ResolveOverideTypes(OverideProbability& record)
{
    // Slots without a name stay at random fruit, and names past kMaxTypes are ignored.
    record.typeIds.fill(kRandomFruit);
    const std::size_t count = std::min(record.types.size(), OverideProbability::kMaxTypes);
    for (std::size_t i = 0; i < count; ++i)
        record.typeIds[i] = ResolveTypeName(record.types[i]);
}

const Spawn* WaveManager::PickBuiltInSpawn(bool any)
{
    // Without any, the top drop is left out and one of the two sides is drawn.
    const std::uint32_t preset = any ? m_random.NextInt(3) : 1 + m_random.NextInt(2);
    return &BuiltInSpawns()[preset];
}

GlobalProbabilityOveride* WaveManager::PickGlobalProbability(std::int32_t& id)
{
    SaveData* save = g_globals.saveData;
    if (save == nullptr)
        return nullptr;
    // Modes outside 0 to 30 get no bit, which keeps the shift within a signed 32-bit integer.
    const std::int32_t modeBit = g_globals.gameMode >= 0 && g_globals.gameMode < 31 ? 1 << g_globals.gameMode : 0;
    for (const std::unique_ptr<GlobalProbabilityOveride>& g : m_globalProbabilities) {
        if ((g->modeMask & modeBit) == 0)
            continue;
        // The saved statistic is the countdown: 0 means that no wait is set, and a negative value
        // turns the entry off. A wait of 3 falls to 2, to 1, and on the third call to 0, when the
        // entry fires; the call after that draws a new wait.
        const std::int32_t v = save->GetStat(g->nameHash);
        if (v == 0) {
            const std::int32_t wait =
                g->minWait + Truncate(GlobalRandom.NextFloat(1.0f) * static_cast<float>(g->maxWait - g->minWait));
            save->AddStat(g->name.c_str(), g->nameHash, wait, true, true);
            continue;
        }
        if (v < 0)
            continue;
        save->AddStat(g->name.c_str(), g->nameHash, -1, true, true);
        if (v != 1 || g->total <= 0)
            continue;
        const std::int32_t r = static_cast<std::int32_t>(GlobalRandom.NextInt(static_cast<std::uint32_t>(g->total)));
        for (const FruitChance& entry : g->entries) {
            // The first entry whose running total exceeds the draw wins: with totals 30 and 100, a
            // draw of 45 takes the second. An unknown fruit name passes the turn to the next
            // entry.
            if (entry.cumulative <= r)
                continue;
            const std::int32_t index = m_world->FindFruitIndex(entry.type.c_str());
            if (index < 0)
                continue;
            id = index;
            return g.get();
        }
    }
    return nullptr;
}

void WaveManager::ThrowFromSpawn(Spawn& spawn, int& bombsThisBurst, int burstStart)
{
    if (spawn.typeCount <= 0 || !spawn.typeIds || spawn.typeIds->empty())
        return;
    const std::vector<std::int32_t>& ids = *spawn.typeIds;
    const Spawn* rec = &spawn;

    auto draw = [&](std::size_t& index) {
        index = m_random.NextInt(static_cast<std::uint32_t>(ids.size()));
        return ids[index];
    };
    std::size_t drawn = 0;
    std::int32_t id = draw(drawn);
    // Bombs may fill half of the burst: in a burst of 5, a third one is drawn again. A spawn with
    // a single type is exempt.
    if (spawn.typeCount > 1 && bombsThisBurst >= burstStart / 2 && id == kBomb) {
        int tries = 0;
        while (id == kBomb && tries++ < kRedrawLimit)
            id = draw(drawn);
        // A list of bombs only throws nothing more once the burst is full.
        if (id == kBomb)
            return;
    }

    bool fromOverride = false;
    // A 1fruit entry already has a definite id by now, so its name is what opens it to overrides.
    const bool oneFruitName = drawn < spawn.types.size() && spawn.types[drawn] == "1fruit";
    if (id == kRandomFruit || oneFruitName) {
        const bool arcade = g_globals.gameMode == GameMode::ARCADE;
        bool forced = false;
        // Forces up to two power fruit per ARCADE game. The first time mark forces one if none has
        // come yet and draws the next mark, which falls when 25.9 to 15.9 of the time is left.
        // That one forces a second if exactly one has come.
        if (arcade && m_world->GetArcadeTimeLeft() <= 60.9f - m_blitzSpawnTime) {
            if (m_blitzForceSpawnedCounter == 0) {
                m_blitzForceSpawnedCounter = 1;
                forced = m_blitzSpawnedThisGame == 0;
                m_blitzSpawnTime = 35.0f + m_random.NextFloat(10.0f);
            } else if (m_blitzForceSpawnedCounter == 1 && m_blitzSpawnedThisGame == 1) {
                m_blitzForceSpawnedCounter = 2;
                forced = true;
            }
        }

        const WaveInfo* wave = m_currentWave;
        // A larger pool makes overrides rarer, as the chances below are measured against it.
        const std::int32_t pool = wave != nullptr ? wave->overideProbabiltyPool : 100;
        const std::int32_t r = static_cast<std::int32_t>(m_random.NextInt(static_cast<std::uint32_t>(pool)));
        std::int32_t sum = 0;
        OverideProbability* chosen = nullptr;
        for (OverideProbability& o : ModeOverrides()) {
            // A forced throw takes the first override with a chance above 0 and skips its limits.
            const bool forcedEntry = o.percentageChance > 0 && forced;
            if (!forcedEntry) {
                if (m_waveCounter >= 0 && m_waveCounter < o.waveCount)
                    continue;
                if (o.perWave > 0 && o.spawnedThisWave >= o.perWave)
                    continue;
                if (!(m_world->GetPlainPowerFraction(std::max(spawn.timer, 0.0f) + 0.21f) > o.disableWhenPowered))
                    continue;
            }
            const std::int32_t w = m_blitzSpawnedThisGame >= 6 ? o.percentageChance >> 1 : o.percentageChance;
            // Skipped overrides add nothing, so later ones move down. With chances of 10 and 20,
            // draws of 10 to 29 pick the second; if the first is skipped, 0 to 19 do.
            sum += w;
            if (r < sum || forcedEntry) {
                chosen = &o;
                break;
            }
        }

        if (chosen != nullptr && chosen->typeCount > 0) {
            OverideProbability& o = *chosen;
            bool allowed = true;
            if (!o.allowances.empty()) {
                // Indexed by the number of timed powers running, with the last value covering any
                // higher number: for 100, 50, 10 and five powers the chance is 10 percent.
                const std::int32_t k =
                    std::min(m_world->CountPlainTimedPowers(), static_cast<std::int32_t>(o.allowances.size()) - 1);
                const std::int32_t allowance = o.allowances[static_cast<std::size_t>(std::max(k, 0))];
                allowed = static_cast<std::int32_t>(m_random.NextInt(100)) < allowance;
            }
            if (allowed) {
                const std::int32_t typeCount =
                    std::min(o.typeCount, static_cast<std::int32_t>(OverideProbability::kMaxTypes));
                auto drawPick = [&] { return o.typeIds[m_random.NextInt(static_cast<std::uint32_t>(typeCount))]; };
                std::int32_t pick = 0;
                bool hasPowers = false;
                bool active = false;
                auto drawWithPowers = [&] {
                    pick = drawPick();
                    hasPowers = false;
                    // hasPowers is filled by the call before it, so the order of these terms
                    // matters.
                    active = pick >= 0 && m_world->IsFruitPowerActive(pick, hasPowers) && hasPowers;
                };
                drawWithPowers();
                // Draws again while the fruit's power is already running, ten more times at most.
                for (int again = 0; active && again < kRedrawLimit; ++again)
                    drawWithPowers();
                if (pick >= 0 && m_world->IsFruitScoreless(pick))
                    rec = PickBuiltInSpawn(false);
                bool taken = false;
                // A fruit without powers is accepted as it is. One whose power is still active
                // after the redraws is dropped, and the spawn's own id stands.
                if (!hasPowers) {
                    taken = true;
                } else if (!active) {
                    rec = PickBuiltInSpawn(true);
                    // Without a save record the clock test fails, so just the freeze test can
                    // count the fruit.
                    const float clock = g_globals.saveData != nullptr ? g_globals.saveData->timer : -1.0f;
                    if (m_fruitFactor > 0.0f && m_world->PowerFruitInPlay() <= 0 &&
                        (clock >= 8.0f || m_world->IsFirstFruitPowerFreeze(pick)))
                        ++m_blitzSpawnedThisGame;
                    taken = true;
                }
                if (taken) {
                    ++o.spawnedThisWave;
                    id = pick;
                    fromOverride = true;
                }
            }
        }
    }

    if (id == kBomb) {
        // Counted even when the bomb factor suppresses the throw, so the limit for the burst still
        // applies.
        ++bombsThisBurst;
        if (m_bombFactor > 0.0f)
            SpawnBombs(1, rec);
        return;
    }
    if (!(m_fruitFactor > 0.0f))
        return;
    // An override's fruit leaves the global countdowns untouched. Otherwise a global entry that
    // fires replaces id, even one the spawn named.
    GlobalProbabilityOveride* global = fromOverride ? nullptr : PickGlobalProbability(id);
    void* fruit = SpawnFruit(1, id, rec, 0);
    if (fruit != nullptr && global != nullptr)
        m_world->WatchFruitDrop(fruit, global);
}

void* WaveManager::SpawnFruit(int enabled, std::int32_t id, const Spawn* spawn, int)
{
    if (enabled < 1)
        return nullptr;
    ThrowLaunch launch;
    launch.delay = spawn != nullptr ? spawn->timer : 0.0f;
    const EdgeThrow edge = DrawEdgeX(spawn, m_random);
    // Leans the throw towards the middle: with a spread of 20, a start at x -150 aims 10 degrees
    // to the right.
    const std::int32_t base = Truncate(-(edge.x / 150.0f) * edge.spread * 0.5f);
    const float v = m_random.NextFloat(1.0f) - 0.5f;
    // Pushes the draw outwards, so steep middle throws are rarer: 0.25 becomes 0.375, which is 7.5
    // degrees of a spread of 20 instead of 5.
    const float shaped = 0.5f - 2.0f * (0.5f - std::fabs(v)) * (0.5f - std::fabs(v));
    const float s = v < 0.0f ? -shaped : shaped;
    const Angle16 angle = Angle16FromDegrees(static_cast<float>(Truncate(static_cast<float>(base) + edge.spread * s)));
    const float speed = 9.5f + m_random.NextFloat(1.0f) * 1.5f;
    const float velXscale = spawn != nullptr ? spawn->velXscale : 1.0f;
    const float velYscale = spawn != nullptr ? spawn->velYscale : 1.0f;
    launch.velocity = {SinAngle16(angle) * speed * velXscale, CosAngle16(angle) * speed * 1.075f * velYscale, 0.0f};
    launch.timeScale = spawn != nullptr ? spawn->dt : 1.0f;
    // Without a pick list the -1 is passed on to LaunchFruit unchanged.
    if (id == kRandomFruit && m_chooseFromCount > 0) {
        const std::int32_t count = std::min(m_chooseFromCount, kPickListSize);
        id = m_typesToPickFrom[m_random.NextInt(static_cast<std::uint32_t>(count))];
    }
    launch.id = id;
    Place(spawn != nullptr ? spawn->placement : SpawnPlacement::Bottom, edge, speed, spawn, m_random, launch);
    if (spawn == nullptr)
        launch.sidewaysNudge = 0.0f;
    // Points into the spawn, so the spawn must outlive the use of the launch.
    launch.gravity = spawn != nullptr ? &spawn->gravity : nullptr;
    return m_world->LaunchFruit(launch);
}

void WaveManager::SpawnBombs(int count, const Spawn* spawn)
{
    const bool arcade = g_globals.gameMode == GameMode::ARCADE;
    for (int i = 0; i < count; ++i) {
        ThrowLaunch launch;
        launch.delay = spawn != nullptr ? spawn->timer : 0.0f;
        const EdgeThrow edge = DrawEdgeX(spawn, m_random);
        // Half the lean of a fruit, with an even draw of whole degrees around it: a start at x
        // -150 with spread 20 gives -5 to 14 degrees.
        const std::int32_t base = Truncate(-(edge.x / 300.0f) * edge.spread * 0.5f);
        const std::int32_t lo = Truncate(static_cast<float>(base) - edge.spread * 0.5f);
        const std::int32_t hi = Truncate(static_cast<float>(base) + edge.spread * 0.5f);
        const std::int32_t degrees =
            lo + static_cast<std::int32_t>(m_random.NextInt(static_cast<std::uint32_t>(hi - lo)));
        const Angle16 angle = Angle16FromDegrees(static_cast<float>(degrees));
        const float speed = 9.5f + m_random.NextFloat(1.0f) * 1.5f;
        const float velXscale = spawn != nullptr ? spawn->velXscale : 1.0f;
        const float velYscale = spawn != nullptr ? spawn->velYscale : 1.0f;
        launch.velocity = {SinAngle16(angle) * speed * velXscale, CosAngle16(angle) * speed * 1.075f * velYscale, 0.0f};
        launch.timeScale = spawn != nullptr ? spawn->dt : 1.0f;
        Place(spawn != nullptr ? spawn->placement : SpawnPlacement::Bottom, edge, speed, spawn, m_random, launch);
        // Must follow Place, which writes these fields itself. Each bomb of the call gets a depth
        // of its own: 32, 64 and so on.
        launch.position.z = 32.0f * static_cast<float>(i + 1);
        launch.sidewaysNudge = 0.0f;
        launch.offScreenDirection = {0.0f, -1.0f, 0.0f};
        m_world->LaunchBomb(launch, m_bombScale, arcade);
    }
}
