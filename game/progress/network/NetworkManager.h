#pragma once

#include "engine/core/Delegate.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class SaveData;

namespace Brimsel {

class DialogManager;

// The game's interface to an online game network. This platform offers
// none: nothing connects, the delegates the game registers are kept and
// never called, and the dialogs go to a dialog manager that shows nothing.
// What it keeps is the preferred network, the dialog texts, the provider
// slots and the flags of the news panel.
class NetworkManager {
public:
    // (achievement id, percent complete, show a banner)
    using AchievementDelegate = Delegate3<void, const char*, float, bool>;
    using PostResultDelegate = Delegate1<void, int>;  // 0 is success
    using P2PCancelledDelegate = Delegate2<void, bool, bool>;

    static constexpr int kDialogTextCount = 12;
    static constexpr int kProviderSlotCount = 3;

    static NetworkManager& GetInstance();

    NetworkManager();
    virtual ~NetworkManager() = default;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    virtual void Initialise(void* param);
    // Resets the news panel.
    virtual void Shutdown();
    // Runs the news panel while it is active; always true.
    virtual bool Update(float dt);

    void SetDialogText(int id, const char* text);
    // The built-in English texts of ids 0 to 11.
    void SetDefaultDialogTexts();
    // Ids 0 to 10 from the loaded string table; 11 keeps its built-in text.
    void ApplyLocalisedDialogTexts();
    // The stored text of id, or null.
    const char* GetDialogText(int id) const;

    void SetAchievementDelegate(const AchievementDelegate& delegate) { m_achievementDelegate = delegate; }
    void SetPostResultDelegate(const PostResultDelegate& delegate) { m_postResultDelegate = delegate; }
    void SetP2PCancelledDelegate(const P2PCancelledDelegate& delegate) { m_p2pCancelledDelegate = delegate; }
    const AchievementDelegate& GetAchievementDelegate() const { return m_achievementDelegate; }
    const PostResultDelegate& GetPostResultDelegate() const { return m_postResultDelegate; }
    const P2PCancelledDelegate& GetP2PCancelledDelegate() const { return m_p2pCancelledDelegate; }

    void ClearProviderCallbacks();

    std::int32_t GetPreferredNetwork() const { return m_preferredNetwork; }
    // Stores n and the lifetime statistic "preferredNetwork"; a first choice
    // asks for a confirmation dialog.
    void SetPreferredNetwork(std::int32_t n);
    // Asks which network to use; the two buttons call SetPreferredNetwork.
    void AskPreferredNetwork();
    // 1 while the lifetime statistic is 1 or less (or absent), else 2.
    void ReadPreferredNetwork(const SaveData& save);

    // The leaderboard of the mode being played, or of mode; null outside
    // the four modes.
    const char* GetLeaderboardId() const;
    static const char* GetLeaderboardIdOf(std::int32_t mode);

    // Where the dialogs go; the platform's manager unless replaced.
    void SetDialogManager(DialogManager* dialogs) { m_dialogs = dialogs; }

    bool m_newsShown = false;
    bool m_newsActive = false;

private:
    struct ProviderSlot {
        Delegate0<void> callback;
        bool flag = false;
    };

    void ChoosePlayRing() { SetPreferredNetwork(1); }
    void ChoosePlayCircle() { SetPreferredNetwork(2); }

    AchievementDelegate m_achievementDelegate;
    PostResultDelegate m_postResultDelegate;
    P2PCancelledDelegate m_p2pCancelledDelegate;
    std::int32_t m_preferredNetwork = 1;
    std::map<std::int32_t, std::string> m_dialogTexts;
    std::array<ProviderSlot, kProviderSlotCount> m_providerSlots;
    DialogManager* m_dialogs = nullptr;
};

}  // namespace Brimsel
