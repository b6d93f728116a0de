/*
 * Keeps the cut flashes in a fixed pool and plays each one through a table of scale keyframes.
 * Spawning takes a node from the free list and links it at the head of the live list; the update
 * pass advances, draws and finally recycles it. A flash tied to a fruit stops at the widest
 * keyframe until that link is cleared. The pool has to be created first, because until then the
 * free list is empty and spawning adds no flash.
 */
#include "game/play/effects/SliceEffects.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/Matrix.h"
#include "engine/models/Model.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/services/GameCues.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Draw blends row k with row k + 1. Live times stay below 6, so k is at most 5 and the seventh row
// is the last one read.
constexpr std::array<Vector3, 7> kKeyframes = {{
    {1.0f, 1.0f, 1.0f},
    {1.7f, 0.3f, 1.0f},
    {8.0f, 0.1f, 1.0f},
    {20.0f, 0.1f, 1.0f},
    {4.0f, 0.1f, 1.0f},
    {0.1f, 0.1f, 0.1f},
    {0.1f, 0.1f, 0.1f},
}};
constexpr float kHeldTime = 3.0f;
constexpr float kEndTime = 6.0f;

struct SliceEffectList {
    std::unique_ptr<std::array<SliceEffect, kSliceEffectPoolSize>> nodes;
    std::vector<SliceEffect*> free;
    SliceEffect* head = nullptr;
    SliceEffect* tail = nullptr;
    int count = 0;
};

SliceEffectList& List()
{
    static SliceEffectList list;
    return list;
}

void PlayVisceralSound()
{
    // The limits are a third of the 32-bit range: with evenly spread draws about one call in three
    // makes a sound, and each of the three sounds is equally likely.
    if (GlobalRandom.NextInt(0) >= 1431655766u)
        return;
    if (GlobalRandom.NextInt(0) <= 1431655765u)
        PlayGameCue("Visceral-impact-1");
    else
        PlayGameCue((GlobalRandom.NextInt(0) & 0x80000000u) != 0 ? "Visceral-impact-2" : "Visceral-impact-3");
}

void Draw(const SliceEffect& effect)
{
    const Brimsel::SmartPtr<Brimsel::Model>& mesh = GetSliceEffectMesh(effect.mesh);
    if (!mesh)
        return;
    // Time 2.25 gives k = 2 and f = 0.25, so the x scale is 8 + 0.25 x 12 = 11 before the effect's
    // own scale.
    const auto k = static_cast<std::size_t>(effect.time);
    const float f = effect.time - static_cast<float>(k);
    Vector3 s;
    LerpVector3(s, kKeyframes[k], kKeyframes[k + 1], f);
    Vector3::Scale(s, s, effect.scale);
    if (effect.fruit != nullptr)
        s.x *= 0.85f;
    // Scaling precedes the turn, so the flare stretches along the mesh's own x axis and is then
    // laid along the cut.
    Matrix44 world = Matrix44::FromScale(s);
    const Angle16 angle = Angle16FromDegrees(effect.angle);
    world.RotateZ(SinAngle16(angle), CosAngle16(angle));
    world.m[3][0] += effect.position.x;
    world.m[3][1] += effect.position.y;
    world.m[3][2] += effect.position.z;
    Brimsel::RenderDepthSorted(mesh, world);
}

}  // namespace

void CreateSliceEffectPool()
{
    SliceEffectList& list = List();
    list.nodes = std::make_unique<std::array<SliceEffect, kSliceEffectPoolSize>>();
    list.free.clear();
    for (SliceEffect& node : *list.nodes)
        list.free.push_back(&node);
    list.head = list.tail = nullptr;
    list.count = 0;
}

void DestroySliceEffectPool()
{
    SliceEffectList& list = List();
    list.head = list.tail = nullptr;
    list.count = 0;
    list.free.clear();
    list.nodes.reset();
}

void SpawnSliceEffect(float x, float y, float z, float angle, float scale, int mesh, Fruit* fruit)
{
    // The sound comes before the pool check, so a large cut can be heard even when no flash is
    // free.
    if (scale > 2.5f)
        PlayVisceralSound();
    SliceEffectList& list = List();
    if (list.free.empty())
        return;
    SliceEffect* node = list.free.back();
    list.free.pop_back();
    *node = SliceEffect{0.0f, scale, angle, {x, y, z}, mesh, fruit, nullptr, list.head};
    if (list.head != nullptr)
        list.head->previous = node;
    list.head = node;
    if (list.tail == nullptr)
        list.tail = node;
    ++list.count;
    if (fruit == nullptr)
        return;
    int nodes = 0;
    SliceEffect* oldest = nullptr;
    // The count takes in all live flashes, with or without a fruit. Held flashes share the same
    // time, and >= settles such ties for the node nearer the tail, which was spawned earlier.
    for (SliceEffect* n = list.head; n != nullptr; n = n->next) {
        ++nodes;
        if (oldest == nullptr || n->time >= oldest->time)
            oldest = n;
    }
    if (nodes > 3 && oldest != nullptr)
        oldest->fruit = nullptr;
}

// Only unlinks the node; putting it back on the free list is left to the caller, as the update
// pass does.
void RemoveSliceEffect(SliceEffect* node)
{
    SliceEffectList& list = List();
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        list.head = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        list.tail = node->previous;
    node->previous = node->next = nullptr;
    --list.count;
}

void UpdateAndDrawSliceEffects(float dt)
{
    SliceEffectList& list = List();
    for (SliceEffect* node = list.head; node != nullptr;) {
        // Read before the node can be removed, since removal clears its links.
        SliceEffect* next = node->next;
        const float rate = node->mesh == 1 ? 0.75f : 1.0f;
        node->time += rate * dt * 40.0f;
        if (node->fruit != nullptr) {
            // The fruit is read on every pass, so it must stay alive until the flash lets go of
            // it.
            if (node->fruit->m_sliced)
                node->fruit = nullptr;
            // The clamp also applies on the pass that lets go, so the collapse starts from the
            // peak on the next one.
            if (node->time > kHeldTime)
                node->time = kHeldTime;
        } else if (node->time >= kEndTime) {
            RemoveSliceEffect(node);
            if (list.free.size() < kSliceEffectPoolSize)
                list.free.push_back(node);
            node = next;
            continue;
        }
        if (node->time > 0.0f)
            Draw(*node);
        node = next;
    }
}

void ReleaseHeldSliceEffects()
{
    for (SliceEffect* node = List().head; node != nullptr; node = node->next)
        node->fruit = nullptr;
}

SliceEffect* GetSliceEffectHead() { return List().head; }

int GetSliceEffectCount() { return List().count; }
