/*
 * Holds the display mode, window style and language in memory, starting from the display's default
 * mode and letting the stored XML replace them one attribute at a time. Load hands the parsed
 * document to Parse, which walks the tree and checks the merged mode against the display, while
 * Save writes the same fields back. The language is settled apart from this by ChooseLanguage,
 * which has to run after Load if a stored choice is to win over the user's locale.
 */
#include "game/progress/settings/SystemSettings.h"

#include "engine/files/XmlFile.h"
#include "engine/render/DisplayManager.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Keeps the low 16 bits by way of the unsigned type, so 65537 becomes 1 and -1 becomes 65535.
std::uint16_t Low16(std::int32_t value) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)); }

void ReadMode(const TiXmlElement& element, const char* name, std::uint16_t& field)
{
    // Starts from the present field, and the field is written only when the attribute was read, so
    // a missing one leaves the default standing.
    std::int32_t value = field;
    if (ReadIntAttribute(element, name, value))
        field = Low16(value);
}

void ReadFlag(const TiXmlElement& element, const char* name, bool& field)
{
    std::int32_t value = field ? 1 : 0;
    if (ReadIntAttribute(element, name, value))
        field = value != 0;
}

}  // namespace

// The display is kept by pointer and asked again in Parse, so it must outlive this object.
SystemSettings::SystemSettings(Brimsel::DisplayManager& display) : m_display(&display) { UseDefaultMode(); }

void SystemSettings::UseDefaultMode()
{
    const Brimsel::DisplayMode mode = m_display->GetDefaultDisplayMode();
    m_width = mode.width;
    m_height = mode.height;
    m_bpp = mode.bitsPerPixel;
    m_hz = mode.refreshRate;
}

void SystemSettings::Load()
{
    std::string path;
    if (!BuildSavePath(kFileName, path))
        return;
    TiXmlDocument document;
    if (LoadPlayerFile(document, path.c_str()))
        Parse(&document);
}

// The document itself is no element, so the first call goes straight to its children. Elements are
// matched at any depth, and a later "display" or "locale" overrides an earlier one.
void SystemSettings::Parse(const TiXmlNode* node)
{
    if (const TiXmlElement* element = node->ToElement()) {
        if (std::strcmp(element->Value(), "display") == 0) {
            ReadMode(*element, "width", m_width);
            ReadMode(*element, "height", m_height);
            ReadMode(*element, "bpp", m_bpp);
            ReadMode(*element, "hz", m_hz);
            ReadFlag(*element, "fullscreen", m_fullscreen);
            ReadFlag(*element, "widescreen", m_widescreen);
            // Tested only after all four numbers are merged, since the display offers whole modes.
            // An element with just a width of 800 is checked as 800 with the height, depth and
            // rate held before.
            if (!m_display->IsDisplayModeSupported(Brimsel::DisplayMode{m_width, m_height, m_bpp, m_hz}))
                UseDefaultMode();
        } else if (std::strcmp(element->Value(), "locale") == 0) {
            // Any number above 0 is kept as 1. Without the attribute the field stays -1, which
            // leaves the decision to ChooseLanguage.
            std::int32_t language = m_language;
            if (ReadIntAttribute(*element, "language", language))
                m_language = language <= 0 ? 0 : 1;
        }
    }
    // The file loader refuses documents nested deep enough to matter here.
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        Parse(child);
}

bool SystemSettings::Save(const char* gameVersion) const
{
    TiXmlDocument document;
    // LinkEndChild passes ownership to the parent node, so the document frees the whole tree when
    // it leaves scope and nothing is deleted here.
    auto* root = new TiXmlElement("save_file");
    document.LinkEndChild(root);
    root->SetAttribute("version", gameVersion ? gameVersion : "");
    auto* display = new TiXmlElement("display");
    root->LinkEndChild(display);
    display->SetAttribute("width", m_width);
    display->SetAttribute("height", m_height);
    display->SetAttribute("bpp", m_bpp);
    display->SetAttribute("hz", m_hz);
    display->SetAttribute("fullscreen", m_fullscreen ? 1 : 0);
    display->SetAttribute("widescreen", m_widescreen ? 1 : 0);
    auto* locale = new TiXmlElement("locale");
    root->LinkEndChild(locale);
    locale->SetAttribute("language", m_language);

    std::string path;
    // The path is built first, and without one no write is tried.
    if (!BuildSavePath(kFileName, path) || !SaveFile(document, path.c_str())) {
        std::fprintf(stderr, "Zestrel: could not write the settings file %s\n",
                     path.empty() ? "(no save folder)" : path.c_str());
        return false;
    }
    return true;
}

std::uint8_t SystemSettings::ChooseLanguage(bool userIsFrench)
{
    if (m_language == -1)
        m_language = userIsFrench ? 1 : 0;
    // The stored number and the game's number differ: 1 here is 2 for the game, and anything else
    // is 0.
    return m_language == 1 ? 2 : 0;
}

bool SystemSettings::IsFrenchLocaleName(const char* name)
{
    if (!name || std::strncmp(name, "fr", 2) != 0)
        return false;
    // Both first letters matched, so the third character is at worst the terminator. Checking it
    // accepts "fr", "fr_CA" and "fr.UTF-8" but turns down longer codes such as "frp".
    const char next = name[2];
    return next == '\0' || next == '_' || next == '-' || next == '.' || next == '@';
}

bool SystemSettings::IsUserLocaleFrench()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with a text decides alone, even when it is not French: LC_ALL "C"
        // with LANG "fr_FR" gives false. An empty variable counts as unset.
        if (value && value[0])
            return IsFrenchLocaleName(value);
    }
    return false;
}
