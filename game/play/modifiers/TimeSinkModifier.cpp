/*
 * Turns fruit counts into clock time. Only a modifier that defers its bonus joins the shared
 * event, between start and stop; its gains add up in the modifier instead of going to the clock.
 */
#include "game/play/modifiers/TimeSinkModifier.h"

#include "game/play/powerups/PowerHudService.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

Brimsel::DelegateList<TimeSinkListener>& GetTimeSinkEvent()
{
    static Brimsel::DelegateList<TimeSinkListener> event;
    return event;
}

namespace {

// Start and Stop both build the delegate here, so the one removed names the same object and method
// as the one added.
TimeSinkListener Handler(TimeSinkModifier* modifier)
{
    return TimeSinkListener::Callee<TimeSinkModifier>(modifier, &TimeSinkModifier::OnFruit).ToDelegate();
}

}  // namespace

void TimeSinkModifier::Load(const TiXmlElement& element)
{
    const TiXmlElement* time = element.FirstChildElement("time");
    if (time == nullptr)
        return;
    ReadFloatAttribute(*time, "timePerFruit", m_timePerFruit);
    m_deferredTime = IsTrueAttribute(*time, "defer") ? 0.0f : -1.0f;
}

void TimeSinkModifier::Start(bool restart, const float* time)
{
    // A restart with time still left skips this, so the handler is not added twice.
    if (m_time <= 0.0f && m_deferredTime >= 0.0f)
        GetTimeSinkEvent().Add(Handler(this));
    GameModifier::Start(restart, time);
}

void TimeSinkModifier::Stop()
{
    if (m_deferredTime >= 0.0f)
        GetTimeSinkEvent().Remove(Handler(this));
}

void TimeSinkModifier::OnFruit(int count, int /*unused*/)
{
    const float gain = m_timePerFruit * static_cast<float>(count);
    if (m_deferredTime >= 0.0f)
        m_deferredTime += gain;
    else
        GetPowerHudService().AddModeTime(gain);
}
