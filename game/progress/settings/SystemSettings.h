#pragma once

#include <cstdint>

class TiXmlNode;

namespace Brimsel {
class DisplayManager;
}

// The display mode, the window style and the language, kept between runs in
// "ZLSystemSave.xml". Loaded before the window opens so that it opens in the
// stored mode; changed by the options screen; written by every save.
class SystemSettings {
public:
    static constexpr const char* kFileName = "ZLSystemSave.xml";

    // The display's default mode, full screen, 4:3, the language not chosen.
    explicit SystemSettings(Brimsel::DisplayManager& display);

    // Reads the file when there is one. A stored mode the display does not
    // offer exactly gives way to its default mode; the window flags stay.
    // A damaged file is kept aside and the defaults (or its backup) stand.
    void Load();
    // Writes the file, stamped with the game's version text; false when it
    // could not be written, the old file then untouched.
    bool Save(const char* gameVersion) const;
    void Parse(const TiXmlNode* node);

    // Settles a language not chosen yet by the user's locale (French when it
    // is French, else English) and returns the game's language number: 0
    // English, 2 French.
    std::uint8_t ChooseLanguage(bool userIsFrench);
    // The locale of the environment (LC_ALL, LC_MESSAGES, then LANG) names
    // French.
    static bool IsUserLocaleFrench();
    static bool IsFrenchLocaleName(const char* name);

    std::uint16_t m_width = 0;
    std::uint16_t m_height = 0;
    std::uint16_t m_bpp = 0;
    std::uint16_t m_hz = 0;
    bool m_fullscreen = true;
    bool m_widescreen = false;
    std::int32_t m_language = -1;  // -1 follow the system, 0 English, 1 French

private:
    void UseDefaultMode();

    Brimsel::DisplayManager* m_display;
};
