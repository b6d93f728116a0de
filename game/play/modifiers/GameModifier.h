#pragma once

#include <cstdint>
#include <memory>

class PowerUp;
class TiXmlElement;

// The kind of a modifier, as GetType reports it.
enum class ModifierType : std::int32_t {
    Base = -1,
    Time = 0,
    Slash = 1,
    Score = 2,
    Wave = 3,
    TimeSink = 4,
    Spawn = 5,
    ExplodyFruit = 6,
    Combo = 7,
};

// One rule a power-up changes for a while. Definitions are read from the
// power file and never run; each activation of a power runs clones of them.
class GameModifier {
public:
    GameModifier() = default;
    GameModifier(const GameModifier&) = default;
    GameModifier& operator=(const GameModifier&) = default;
    virtual ~GameModifier() = default;

    virtual void Reset() {}
    // True once the modifier has expired (its time ran out or Tick said so).
    bool Update(float dt);
    virtual bool Tick(float dt) = 0;
    // time, when given, is the power's time for the modifiers that follow it.
    virtual void Start(bool restart, const float* time);
    virtual void Stop() {}
    virtual ModifierType GetType() const { return ModifierType::Base; }
    virtual void Load(const TiXmlElement& element) = 0;
    // A running copy: every field but the definition mark; the caller sets
    // the owner.
    virtual std::unique_ptr<GameModifier> Clone() const = 0;

    // The common attributes, then the kind's own.
    void LoadCommon(const TiXmlElement& element);

    float m_length = 0.0f;  // 0 or less: untimed
    float m_time = 0.0f;  // left; counts down while above 0
    bool m_isDefinition = false;
    float m_waitUntilTime = -1.0f;  // waits until the game clock is at or below it
    bool m_waiting = false;
    bool m_followsPowerTime = true;
    PowerUp* m_owner = nullptr;
};

// The seconds left on the mode clock as the save record keeps them; -1
// without a record or a clock.
float GetTimeLeftClock();

// Copies of a modifier of class T, as Clone makes them.
template <class T>
std::unique_ptr<GameModifier> CloneModifier(const T& source)
{
    auto copy = std::make_unique<T>(source);
    copy->m_isDefinition = false;
    return copy;
}
