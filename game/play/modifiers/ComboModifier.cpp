/*
 * Collects the fruit hit while the modifier runs and turns them into one combo when a slash ends.
 * Start registers two listeners: the fruit listener fills the held list, and the slash listener
 * empties it into the slash's combo fields and a popup. Tick meanwhile keeps the kNoComboPopup bit
 * set in the slash power word. Stop has to run before the modifier is destroyed, since both
 * listeners are bound to this object.
 */
#include "game/play/modifiers/ComboModifier.h"

#include "game/play/blade/SlashEntity.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/slicing/SlashPower.h"

namespace {

// The most fruit types a slash's combo records.
constexpr int kComboTypesWritten = 10;

// Built afresh for both Add and Remove, so removal depends on two delegates with the same object
// and method comparing equal.
FruitHitListener HitHandler(ComboModifier* modifier)
{
    return FruitHitListener::Callee<ComboModifier>(modifier, &ComboModifier::OnFruitHit).ToDelegate();
}

SlashEntity::Listener SlashHandler(ComboModifier* modifier)
{
    return SlashEntity::Listener::Callee<ComboModifier>(modifier, &ComboModifier::OnSlashEnded).ToDelegate();
}

}  // namespace

std::unique_ptr<GameModifier> ComboModifier::Clone() const
{
    auto copy = std::make_unique<ComboModifier>();
    // Assigning through base references copies just the GameModifier fields, so the held fruit of
    // the source are not carried into the copy.
    static_cast<GameModifier&>(*copy) = static_cast<const GameModifier&>(*this);
    copy->m_isDefinition = false;
    return copy;
}

bool ComboModifier::Tick(float /*dt*/)
{
    GetSlashPower() |= kNoComboPopup;
    return false;
}

void ComboModifier::Start(bool restart, const float* time)
{
    // Listeners are added only when no time is left from an earlier start, so extending a running
    // combo does not register them twice. The test must precede the base Start, which sets m_time.
    if (m_time <= 0.0f) {
        SlashEntity::AddSlashListener(SlashHandler(this));
        GetFruitHitListeners().Add(HitHandler(this));
    }
    GameModifier::Start(restart, time);
}

void ComboModifier::Stop()
{
    SlashEntity::RemoveSlashListener(SlashHandler(this));
    GetFruitHitListeners().Remove(HitHandler(this));
    m_heldFruit.clear();
    GetSlashPower() = 0;
}

void ComboModifier::OnFruitHit(Fruit* fruit, int /*points*/, Brimsel::Entity* /*by*/)
{
    if (fruit != nullptr)
        m_heldFruit.push_back(fruit);
}

void ComboModifier::OnSlashEnded(SlashEntity* slash)
{
    if (slash == nullptr)
        return;
    slash->m_comboCount = 0;
    // With fewer than three held, the list is kept, so fruit from several slashes can add up to
    // one combo.
    if (m_heldFruit.size() < 3)
        return;
    Vector3 sum;
    for (const Fruit* fruit : m_heldFruit) {
        // Fruit past the tenth are left out of both the kinds and the position sum: with 12 held,
        // the count is 10 and the popup sits at the average of the first ten.
        if (slash->m_comboCount < kComboTypesWritten) {
            slash->m_comboKinds[static_cast<std::size_t>(slash->m_comboCount)] = fruit->m_fruitType;
            ++slash->m_comboCount;
            sum = {sum.x + fruit->m_position.x, sum.y + fruit->m_position.y, sum.z + fruit->m_position.z};
        }
    }
    m_heldFruit.clear();
    const auto count = static_cast<float>(slash->m_comboCount);
    PopupService& popups = GetPopupService();
    if (MissControl* popup = popups.AcquirePopup())
        popups.ShowComboPopup(popup, sum.x / count, sum.y / count, sum.z / count, slash->m_comboCount);
}
