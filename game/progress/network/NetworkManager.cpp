/*
 * Keeps the local state of the game network: dialog texts by id, the preferred network and the
 * news panel's flags. The constructor fills in the built-in texts, and ApplyLocalisedDialogTexts
 * can replace them once a string table is loaded. The preference lives in a member and in a save
 * statistic; ReadPreferredNetwork copies it from the save, and SetPreferredNetwork writes both.
 */
#include "game/progress/network/NetworkManager.h"

#include "engine/app/DialogManager.h"
#include "engine/core/NameHash.h"
#include "engine/text/StringTables.h"
#include "game/progress/news/PlayRingNewsRenderer.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace Brimsel {

namespace {

struct DialogText {
    const char* builtIn;
    int stringId;  // -1 keeps the built-in text
};

// The position is the dialog text's id, so the order matters. A missing row would compile as a
// null text with string id 0, not -1, and would then be looked up.
constexpr std::array<DialogText, NetworkManager::kDialogTextCount> kDialogTexts = {{
    {"OK", 821},
    {"Network error", 130},
    {"Unable to communicate with matchmaking servers.", 131},
    {"Please choose", 132},
    {"PlayCircle", 147},
    {"PlayRing", 148},
    {"Which game network provider would you prefer to use?", 133},
    {"Still Connecting...", 134},
    {"A PlayCircle connection has not yet been established", 135},
    {"Connection Failed", 136},
    {"You must have a wifi or cellular connection to use PlayCircle", 137},
    {"Parental controls are blocking this content.", -1},
}};

// Our own identifiers; CASINO has no leaderboard of its own.
constexpr std::array<const char*, 4> kLeaderboardIds = {"7310401", "0", "7310403", "7310404"};

const char* kPreferredNetworkStat = "preferredNetwork";

}  // namespace

NetworkManager& NetworkManager::GetInstance()
{
    static NetworkManager manager;
    return manager;
}

NetworkManager::NetworkManager()
{
    SetDefaultDialogTexts();
    ClearProviderCallbacks();
}

void NetworkManager::Initialise(void*) {}

void NetworkManager::Shutdown() { PlayRingNewsRenderer::GetInstance().Reset(); }

bool NetworkManager::Update(float dt)
{
    if (m_newsActive) {
        m_newsShown = PlayRingNewsRenderer::GetInstance().Update(dt);
        // The panel ends itself: once its Update returns false, both flags are off until
        // m_newsActive is set again from outside.
        if (!m_newsShown)
            m_newsActive = false;
    } else {
        m_newsShown = false;
    }
    return true;
}

// Takes any id and adds it if it is new; a null text is stored as an empty string.
void NetworkManager::SetDialogText(int id, const char* text) { m_dialogTexts[id] = text ? text : ""; }

void NetworkManager::SetDefaultDialogTexts()
{
    for (int id = 0; id < kDialogTextCount; ++id)
        SetDialogText(id, kDialogTexts[static_cast<std::size_t>(id)].builtIn);
}

void NetworkManager::ApplyLocalisedDialogTexts()
{
    for (int id = 0; id < kDialogTextCount; ++id) {
        // An id without a string keeps whatever text is stored at that time.
        if (const int stringId = kDialogTexts[static_cast<std::size_t>(id)].stringId; stringId >= 0)
            SetDialogText(id, LookupString(stringId));
    }
}

const char* NetworkManager::GetDialogText(int id) const
{
    // The search adds no entry for an unknown id. The returned pointer holds until the text of
    // that id is set again.
    const auto found = m_dialogTexts.find(id);
    return found == m_dialogTexts.end() ? nullptr : found->second.c_str();
}

void NetworkManager::ClearProviderCallbacks()
{
    for (ProviderSlot& slot : m_providerSlots) {
        slot.callback = Delegate0<void>();
        slot.flag = false;
    }
}

void NetworkManager::SetPreferredNetwork(std::int32_t n)
{
    // Set before the save check, so the choice counts for this session even without a save record.
    m_preferredNetwork = n;
    SaveData* save = g_globals.saveData;
    if (!save)
        return;
    const std::uint32_t hash = HashNameLower(kPreferredNetworkStat);
    const std::int32_t before = save->GetStat(hash);
    // Statistics are added to, so the difference is passed: with 1 stored and 2 chosen, 1 is added
    // and the total is 2.
    save->AddStat(kPreferredNetworkStat, hash, n - before, true, true);
    // The value read before the change tells a first choice, 0, from a later switch, which shows
    // no dialog.
    if (before != 0)
        return;
    DialogManager& dialogs = m_dialogs ? *m_dialogs : DialogManager::GetInstance();
    dialogs.ShowWithOneButton(LookupString(n == 1 ? 142 : 143), LookupString(144), LookupString(821), Delegate0<void>(),
                              true);
}

void NetworkManager::AskPreferredNetwork()
{
    DialogManager& dialogs = m_dialogs ? *m_dialogs : DialogManager::GetInstance();
    // The buttons store 1 and 2 in that order. Their delegates point to this manager, so it must
    // outlive the dialog.
    dialogs.ShowWithTwoButtons(
        LookupString(145), LookupString(146), LookupString(148),
        Delegate0<void>::Callee<NetworkManager>(this, &NetworkManager::ChoosePlayRing).ToDelegate(), LookupString(147),
        Delegate0<void>::Callee<NetworkManager>(this, &NetworkManager::ChoosePlayCircle).ToDelegate(), true);
}

void NetworkManager::ReadPreferredNetwork(const SaveData& save)
{
    // A statistic of 0 reads as network 1 but is not written back, so the next SetPreferredNetwork
    // still counts as the first choice.
    m_preferredNetwork = save.GetStat(HashNameLower(kPreferredNetworkStat)) <= 1 ? 1 : 2;
}

const char* NetworkManager::GetLeaderboardId() const { return GetLeaderboardIdOf(g_globals.gameMode); }

const char* NetworkManager::GetLeaderboardIdOf(std::int32_t mode)
{
    // Modes 0 to 3 are valid; -1 or 4 gives null. Mode 1 gives the text "0", which is not null.
    if (mode < 0 || mode >= static_cast<std::int32_t>(kLeaderboardIds.size()))
        return nullptr;
    return kLeaderboardIds[static_cast<std::size_t>(mode)];
}

}  // namespace Brimsel
