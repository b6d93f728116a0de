#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/controls/HUDControl3d.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Brimsel {
class BitmapFont;
}

class MenuButton;

// An on-screen kana keyboard for a short text: two grids of key buttons
// (digits and kana, a delete key), a button that switches the keys between
// hiragana and katakana, and a field above them showing what was typed.
// The screen that makes one sets its textures, position and length limit.
class KeyboardControl : public HUDControl3d {
public:
    static constexpr const char* kDeleteLabel = ":";
    static constexpr const char* kSpaceLabel = " ";

    // One key. Its button's handler is bound to the record's address, so
    // the records live in a list that never moves them.
    struct Key {
        void OnPressed();

        KeyboardControl* m_keyboard = nullptr;
        Brimsel::BitmapFont* m_font = nullptr;
        MenuButton* m_button = nullptr;  // null until the keyboard's update makes it
        std::string m_label;  // the key's character in UTF-8
        Vector3 m_offset;
        Vector3 m_size;
    };

    KeyboardControl();
    ~KeyboardControl() override;

    void Init() override { BuildKeys(); }
    // Drops the textures and takes every key button and the toggle out,
    // cutting their handlers first.
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;

    void BuildKeys();
    void TogglePage();
    void OnKey(Key& key);
    void AddCharacter(const char* text, float angle);
    void DeleteLast();

    const std::list<Key>& GetKeys() const { return m_keys; }

    Brimsel::Delegate1<void, const char*> m_onCharacter;
    int m_maxLength = 5;
    int m_length = 0;
    std::string m_text;
    std::vector<float> m_angles;
    Vector3 m_fieldOffset;
    std::list<Key> m_keys;
    TextureRef m_keyTexture;
    TextureRef m_spaceKeyTexture;
    TextureRef m_backKeyTexture;
    TextureRef m_fieldTexture;
    TextureRef m_toggleTexture;
    TextureRef m_spaceTexture;
    Vector3 m_fieldBackingOffset;
    MenuButton* m_toggleButton = nullptr;
    bool m_hiragana = true;

private:
    void BuildGrids(const std::uint32_t* left, const std::uint32_t* right);
    void AddKey(std::uint32_t codePoint, float x, float y);
    void MakeButton(Key& key);
    void TakeOutButtons();
    void OnButtonRemoved(HUDControl* control);
};
