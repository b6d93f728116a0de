/*
 * Holds one replaceable object per service type, so gameplay code can call a service whether or
 * not one has been installed. Each setter stores a plain pointer without owning it, and each
 * getter returns that object or, on null, a default built on first use. An installed object must
 * be unset before it is destroyed.
 */
#include "game/play/services/PlayServices.h"

namespace {

template <class Service>
Service*& Installed()
{
    static Service* installed = nullptr;
    return installed;
}

template <class Service>
Service& InUse()
{
    static Service fallback;
    Service* installed = Installed<Service>();
    return installed != nullptr ? *installed : fallback;
}

}  // namespace

RoundFlowService& GetRoundFlowService() { return InUse<RoundFlowService>(); }
PopupService& GetPopupService() { return InUse<PopupService>(); }
ProgressService& GetProgressService() { return InUse<ProgressService>(); }
WaveService& GetWaveService() { return InUse<WaveService>(); }
PowerService& GetPowerService() { return InUse<PowerService>(); }
void SetRoundFlowService(RoundFlowService* service) { Installed<RoundFlowService>() = service; }
void SetPopupService(PopupService* service) { Installed<PopupService>() = service; }
void SetProgressService(ProgressService* service) { Installed<ProgressService>() = service; }
void SetWaveService(WaveService* service) { Installed<WaveService>() = service; }
void SetPowerService(PowerService* service) { Installed<PowerService>() = service; }
