#pragma once

// Driving controls as the game does: touch points written and aged frame by
// frame, a control list in the game globals, and a stand-in world of play
// whose menu fruit a swipe cuts.
#include "engine/core/GameRandom.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/widgets/DropDown.h"
#include "tests/support/ScopedValue.h"

#include <cmath>
#include <list>
#include <memory>
#include <vector>

constexpr float kFrame = 1.0f / 60.0f;

// Touch points written as the input actions do and aged as the frame does:
// pressed (2) becomes held (1), released (0) becomes idle (-1).
class TouchDriver {
public:
    TouchDriver()
    {
        for (TouchPoint& point : g_globals.touchPoints)
            point = TouchPoint{};
    }
    ~TouchDriver()
    {
        for (TouchPoint& point : g_globals.touchPoints)
            point = TouchPoint{};
    }
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    static void Age()
    {
        for (TouchPoint& point : g_globals.touchPoints) {
            if (point.phase == 2.0f)
                point.phase = 1.0f;
            else if (point.phase == 0.0f)
                point.phase = -1.0f;
        }
    }
    static void Press(int index, float x, float y) { g_globals.touchPoints[index] = TouchPoint{x, y, 2.0f}; }
    static void Move(int index, float x, float y)
    {
        g_globals.touchPoints[index].x = x;
        g_globals.touchPoints[index].y = y;
    }
    static void Release(int index) { g_globals.touchPoints[index].phase = 0.0f; }
};

// A fresh control list in the game globals, destroyed afterwards.
class ListScope {
public:
    ListScope() : m_listed(g_globals.controlList, &m_list) { GlobalRandom.Seed(1234); }
    ~ListScope() { m_list.DestroyAll(); }
    ListScope(const ListScope&) = delete;
    ListScope& operator=(const ListScope&) = delete;

    ControlList& List() { return m_list; }
    // One frame as the game state runs it: touches age, then the list updates.
    void Frame(float dt = kFrame)
    {
        TouchDriver::Age();
        m_list.Update(dt);
    }

private:
    ControlList m_list;
    ScopedValue<ControlList*> m_listed;
};

// A menu fruit or bomb of the stand-in world: a sphere held by its button.
class StandInEntity : public MenuEntity {
public:
    StandInEntity(MenuButton* button, bool bomb, const Vector3& position, float radius)
        : m_button(button), m_bomb(bomb), m_radius(radius)
    {
        m_position = position;
        m_halfPosition = position;
        m_scale = Vector3{0.25f, 0.25f, 0.25f};
    }

    bool IsBomb() const override { return m_bomb; }
    Vector3& Position() override { return m_position; }
    Vector3& Velocity() override { return m_velocity; }
    Vector3& Scale() override { return m_scale; }
    Vector3& Acceleration() override { return m_acceleration; }
    Vector3& SecondHalfPosition() override { return m_bomb ? m_position : m_halfPosition; }
    Vector3& SecondHalfVelocity() override { return m_bomb ? m_velocity : m_halfVelocity; }
    bool IsSplit() const override { return m_split; }
    void SetSplit() override { m_split = true; }
    bool IsHit() const override { return m_hit; }
    void SetScattered() override { m_scattered = true; }
    void SetFalling(bool falling) override { m_falling = falling; }
    void HitFromLeft() override { Cut(); }
    void Leave() override
    {
        m_left = true;
        if (m_button)
            m_button->OnEntityGone(this);
        m_button = nullptr;
    }
    void DetachFromButton() override { m_button = nullptr; }
    void InitHalfSpin(bool, const Vector3&) override { ++m_halfSpins; }

    // What a blade does on contact: the fruit splits with its halves
    // moving apart; the bomb is hit and fires its button's action.
    void Cut()
    {
        if (m_bomb) {
            if (m_hit)
                return;
            m_hit = true;
            m_onHit.Invoke();
            return;
        }
        if (m_split)
            return;
        m_split = true;
        m_velocity = Vector3{-2.0f, 3.0f, 0.0f};
        m_halfVelocity = Vector3{2.0f, 3.0f, 0.0f};
    }
    // Whether the segment from a to b passes through the sphere.
    bool Crossed(float ax, float ay, float bx, float by) const
    {
        const float dx = bx - ax;
        const float dy = by - ay;
        const float lengthSquared = dx * dx + dy * dy;
        float t = lengthSquared > 0.0f ? ((m_position.x - ax) * dx + (m_position.y - ay) * dy) / lengthSquared : 0.0f;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        const float cx = ax + dx * t - m_position.x;
        const float cy = ay + dy * t - m_position.y;
        return cx * cx + cy * cy <= m_radius * m_radius;
    }

    MenuButton* m_button;
    bool m_bomb;
    float m_radius;
    Vector3 m_position, m_velocity, m_scale, m_acceleration, m_halfPosition, m_halfVelocity;
    bool m_split = false;
    bool m_hit = false;
    bool m_scattered = false;
    bool m_falling = false;
    bool m_left = false;
    int m_halfSpins = 0;
    Brimsel::Delegate0<void> m_onHit;
};

// The stand-in world, installed for one scope. Slice() plays the slashes:
// each moving touch cuts the entities its last step crossed.
class StandInWorld : public MenuWorld {
public:
    StandInWorld() { MenuWorld::SetInstance(this); }
    ~StandInWorld() { MenuWorld::SetInstance(nullptr); }
    StandInWorld(const StandInWorld&) = delete;
    StandInWorld& operator=(const StandInWorld&) = delete;

    int GetFruitCount() const override { return fruitCount; }
    MenuEntity* CreateMenuFruit(MenuButton* button, int, const Vector3& position) override
    {
        StandInEntity& fruit = entities.emplace_back(button, false, position, 25.0f);
        fruit.m_scale = Vector3{fruitScale, fruitScale, fruitScale};
        return &fruit;
    }
    MenuEntity* CreateMenuBomb(MenuButton* button, const Brimsel::Delegate0<void>& onHit,
                               const Vector3& position) override
    {
        StandInEntity& bomb = entities.emplace_back(button, true, position, 25.0f);
        bomb.m_onHit = onHit;
        return &bomb;
    }
    void ScatterFruitAndBombs() override
    {
        ++scatters;
        for (StandInEntity& entity : entities)
            entity.m_scattered = true;
    }
    MenuEmitter* CreateEmitter(std::uint32_t nameHash) override
    {
        emitterNames.push_back(nameHash);
        return &emitters.emplace_back();
    }
    void SetMenuDragging(bool dragging) override { menuDragging = dragging; }

    // Each touch held this frame cuts what lies between its last two places.
    void Slice()
    {
        for (int i = 0; i < kTouchPointCount; ++i) {
            const TouchPoint& point = g_globals.touchPoints[i];
            if (point.phase == 1.0f && m_seen[i]) {
                for (StandInEntity& entity : entities) {
                    if (!menuDragging && entity.Crossed(m_last[i].x, m_last[i].y, point.x, point.y))
                        entity.Cut();
                }
            }
            m_seen[i] = point.phase > 0.0f;
            m_last[i] = point;
        }
    }

    struct Emitter : MenuEmitter {
        void Place(const Vector3& at, bool keepRunning) override
        {
            position = at;
            keepRunningWhilePaused = keepRunning;
        }
        Vector3 position;
        bool keepRunningWhilePaused = false;
    };

    int fruitCount = 14;
    float fruitScale = 0.25f;
    int scatters = 0;
    bool menuDragging = false;
    std::list<StandInEntity> entities;
    std::list<Emitter> emitters;
    std::vector<std::uint32_t> emitterNames;

private:
    bool m_seen[kTouchPointCount] = {};
    TouchPoint m_last[kTouchPointCount] = {};
};

// A combo box as a screen would fill it: a 128 x 16 box of four rows over
// the options, the chosen one given.
inline ComboBox* MakeComboBox(const OptionList& options, std::size_t selected, const Vector3& position)
{
    auto* combo = new ComboBox;
    combo->m_items = &options;
    combo->m_selected = selected;
    combo->m_visibleRows = 4;
    combo->m_boxWidth = 128.0f;
    combo->m_boxHeight = 16.0f;
    combo->m_size = Vector3{1.0f, 1.0f, 1.0f};
    combo->m_position = position;
    return combo;
}

inline Brimsel::Delegate0<void> CountInto(int& counter)
{
    struct Counter {
        int* target;
        void Count() { ++*target; }
    };
    // Kept alive for the test program's run: delegates hold the object's address.
    static std::list<Counter> counters;
    Counter& made = counters.emplace_back(Counter{&counter});
    return Brimsel::Delegate0<void>::Callee<Counter>(&made, &Counter::Count).ToDelegate();
}
