/*
 * Lays out an on-screen keyboard from tables of code points and collects what is typed into a
 * short UTF-8 text. BuildKeys turns the tables into Key records without buttons; Update then makes
 * a button for each record that lacks one and moves the existing ones along with the keyboard. A
 * press goes through its record to OnKey, which adds a character or deletes the last one, and
 * Render draws the result from m_text and m_angles. The buttons hold handlers bound to the records
 * and to the keyboard, so those are cut before the records are cleared.
 */
#include "game/ui/widgets/KeyboardControl.h"

#include "engine/core/GameRandom.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Utf8Codec.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <array>

namespace {

constexpr int kColumns = 5;
constexpr int kLeftRows = 11;
constexpr int kRightRows = 9;
constexpr float kLeftColumns[kColumns] = {-120.0f, -102.0f, -84.0f, -66.0f, -48.0f};
constexpr float kRightColumns[kColumns] = {-12.0f, 6.0f, 24.0f, 42.0f, 60.0f};
constexpr float kFirstRow = 106.0f;
// Rows run downwards from kFirstRow: the left grid's eleventh row lies at 106 - 10 * 18 = -74 and
// the right grid's ninth at -38, which leaves the space around -68 for the toggle.
constexpr float kRowStep = 18.0f;
constexpr float kKeyScale = 0.7f;
// Scaled by kKeyScale a key is 24 * 0.7 = 16.8 wide, which leaves 1.2 between untilted neighbours
// in columns 18 apart.
constexpr float kKeySide = 24.0f;
// 88 * 0.7 = 61.6 is wider than three columns, so the delete key's table row holds no other key.
constexpr float kDeleteWidth = 88.0f;
constexpr float kPitch = 18.2f;
// Two pitches left of the field's centre, so five characters sit at -36.4, -18.2, 0, 18.2 and
// 36.4; a longer text runs on to the right.
constexpr float kFirstCharacter = -36.4f;
constexpr std::uint8_t kJapanese = 12;
constexpr std::uint32_t kKeyColour = 0x968A3704u;
const Vector3 kToggleOffset{15.0f, -68.0f, 0.0f};

// Rows of five, 0 for no key; the digits first.
constexpr std::array<std::uint32_t, kLeftRows* kColumns> kLeftHiragana = {
    0x31,   0x32,   0x33,   0x34,   0x35,  //
    0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x304B, 0x304D, 0x304F, 0x3051, 0x3053,  //
    0x3055, 0x3057, 0x3059, 0x305B, 0x305D, 0x305F, 0x3061, 0x3064, 0x3066, 0x3068,  //
    0x306A, 0x306B, 0x306C, 0x306D, 0x306E, 0x306F, 0x3072, 0x3075, 0x3078, 0x307B,  //
    0x307E, 0x307F, 0x3080, 0x3081, 0x3082, 0x3084, 0,      0x3086, 0,      0x3088,  //
    0x3089, 0x308A, 0x308B, 0x308C, 0x308D, 0x308F, 0,      0x3092, 0,      0x3093,
};
constexpr std::array<std::uint32_t, kRightRows* kColumns> kRightHiragana = {
    0x36,   0x37,   0x38,   0x39,   0x30,  //
    0x3070, 0x3073, 0x3076, 0x3079, 0x307C, 0x3071, 0x3074, 0x3077, 0x307A, 0x307D,  //
    0x3060, 0x3062, 0x3065, 0x3067, 0x3069, 0x3056, 0x3058, 0x305A, 0x305C, 0x305E,  //
    0x304C, 0x304E, 0x3050, 0x3052, 0x3054, 0x3083, 0,      0x3085, 0,      0x3087,  //
    0x3063, 0,      0x301C, 0,      0,      0,      0x3A,   0,      0,      0,
};

constexpr std::uint32_t kKatakanaShift = 0x60;
constexpr std::uint32_t kWaveDash = 0x301C;
constexpr std::uint32_t kLongVowelMark = 0x30FC;
// Must stay the code point of kDeleteLabel, because AddKey, MakeButton and OnKey recognise the
// delete key by its label text.
constexpr std::uint32_t kDeleteCodePoint = 0x3A;

// The katakana page: every kana moved by 0x60, the digits and the delete
// key kept, the wave dash becoming the long vowel mark.
template <std::size_t N>
std::array<std::uint32_t, N> Katakana(const std::array<std::uint32_t, N>& hiragana)
{
    std::array<std::uint32_t, N> katakana = hiragana;
    for (std::size_t i = kColumns; i < N; ++i) {
        // An empty cell has to stay 0, or AddKey would make a key out of the bare shift value.
        if (katakana[i] == 0 || katakana[i] == kDeleteCodePoint)
            continue;
        // 0x3042 becomes 0x30A2. The wave dash needs its own case because 0x301C + 0x60 is 0x307C,
        // a hiragana letter.
        katakana[i] = katakana[i] == kWaveDash ? kLongVowelMark : katakana[i] + kKatakanaShift;
    }
    return katakana;
}

// "katakana" written in katakana, and "hiragana" in hiragana.
constexpr std::uint32_t kKatakanaWord[] = {0x30AB, 0x30BF, 0x30AB, 0x30CA};
constexpr std::uint32_t kHiraganaWord[] = {0x3072, 0x3089, 0x304C, 0x306A};

std::string Utf8Of(const std::uint32_t* codePoints, int count)
{
    // Callers pass at most four code points and UTF-8 takes up to 4 bytes for each, so 16 bytes
    // are enough; a longer run would need this size checked again.
    char buffer[32] = {};
    int position = 0;
    for (int i = 0; i < count; ++i)
        EncodeUtf8Char(buffer, position, codePoints[i]);
    return std::string(buffer, static_cast<std::size_t>(position));
}

float GlyphScale() { return g_globals.language == kJapanese ? 0.4f : 0.5f; }

// The uv rectangle {left, top, right, bottom} of a glyph on its page and its
// size in pixels.
void GlyphRectangle(const Brimsel::BitmapFont& font, const Brimsel::BitmapGlyph& glyph, float uv[4], Vector3& pixels)
{
    const auto& data = font.GetData();
    // Glyph sizes are fractions of the line height: a width of 0.5 at a line height of 64 gives 32
    // pixels, which is 32 / 512 = 0.0625 of a page 512 wide.
    pixels = Vector3{glyph.width * data.lineHeight, glyph.height * data.lineHeight, 1.0f};
    uv[0] = glyph.u;
    uv[1] = glyph.v;
    uv[2] = glyph.u + pixels.x / static_cast<float>(data.scaleW);
    uv[3] = glyph.v + pixels.y / static_cast<float>(data.scaleH);
}

}  // namespace

void KeyboardControl::Key::OnPressed() { m_keyboard->OnKey(*this); }

KeyboardControl::KeyboardControl() = default;

KeyboardControl::~KeyboardControl()
{
    // Comes before m_keys.clear() because the buttons' press handlers point at the records in that
    // list.
    KeyboardControl::Release();
    m_keys.clear();
    m_text.clear();
    m_onCharacter.Clear();
}

// Bound to the removal delegate of the key buttons and of the toggle. Clearing a key's pointer
// also makes the next Update build a new button for that key.
void KeyboardControl::OnButtonRemoved(HUDControl* control)
{
    if (control == m_toggleButton)
        m_toggleButton = nullptr;
    for (Key& key : m_keys) {
        if (key.m_button == control)
            key.m_button = nullptr;
    }
}

void KeyboardControl::TakeOutButtons()
{
    ControlList* list = g_globals.controlList;
    for (Key& key : m_keys) {
        MenuButton* button = key.m_button;
        if (!button)
            continue;
        // Cleared before the removal delegate runs, so OnButtonRemoved finds no key that still
        // points at this button.
        key.m_button = nullptr;
        button->SetSliceHandler({});
        // A persistent button is taken off the list and deleted here at once. Any other is only
        // flagged for removal, and its delegate is cleared so that it can't call back into a
        // keyboard that may be gone by then.
        if (button->m_persistent) {
            button->m_onRemoved.Invoke(button);
            if (list)
                list->Remove(button);
            delete button;
        } else {
            button->m_onRemoved.Clear();
            button->m_removeRequested = true;
        }
    }
}

void KeyboardControl::Release()
{
    m_texture.Reset();
    m_keyTexture.Reset();
    m_spaceKeyTexture.Reset();
    m_backKeyTexture.Reset();
    m_fieldTexture.Reset();
    m_toggleTexture.Reset();
    m_spaceTexture.Reset();
    m_angles.clear();
    if (m_toggleButton) {
        m_toggleButton->SetSliceHandler({});
        m_toggleButton->m_onRemoved.Clear();
        m_toggleButton->m_removeRequested = true;
        m_toggleButton = nullptr;
    }
    // The records stay in m_keys with null buttons; the destructor clears them afterwards.
    TakeOutButtons();
}

// Appends to m_keys without emptying it, so a caller that rebuilds has to clear the list first, as
// TogglePage does.
void KeyboardControl::BuildKeys()
{
    m_fieldOffset = Vector3{0.0f, 145.0f, 0.0f};
    // Resizing keeps the angles already stored, so characters typed before a page switch keep
    // their tilt. A negative limit counts as 0.
    m_angles.resize(static_cast<std::size_t>(std::max(m_maxLength, 0)), 0.0f);
    // The old toggle is only flagged, not deleted, because TogglePage gets here from that button's
    // own press handler.
    if (m_toggleButton) {
        m_toggleButton->m_onRemoved.Clear();
        m_toggleButton->m_removeRequested = true;
    }
    Vector3 togglePosition;
    Vector3::Add(togglePosition, m_position, kToggleOffset);
    m_toggleButton = new MenuButton(
        m_toggleTexture, togglePosition,
        Brimsel::Delegate0<void>::Callee<KeyboardControl>(this, &KeyboardControl::TogglePage).ToDelegate(), -1,
        Vector3{90.0f, 24.0f, 0.0f}, {});
    m_toggleButton->m_onRemoved =
        ControlRemovedDelegate::Callee<KeyboardControl>(this, &KeyboardControl::OnButtonRemoved).ToDelegate();
    // Both katakana tables are computed once, on the first call, and shared by all keyboards.
    static const auto leftKatakana = Katakana(kLeftHiragana);
    static const auto rightKatakana = Katakana(kRightHiragana);
    if (m_hiragana)
        BuildGrids(kLeftHiragana.data(), kRightHiragana.data());
    else
        BuildGrids(leftKatakana.data(), rightKatakana.data());
    // The label names the page the button leads to, not the one being shown.
    const std::string label = m_hiragana ? Utf8Of(kKatakanaWord, 4) : Utf8Of(kHiraganaWord, 4);
    m_toggleButton->SetLabel(label.c_str(), Colour(0xFFFFFFFFu), Colour(0xFFFFFFFFu), 0.0f, 16.0f, true);
    if (g_globals.controlList)
        g_globals.controlList->Add(m_toggleButton);
}

// Both tables are read row by row and must hold 55 and 45 entries. Entry 41 on the right, for
// example, is row 8, column 1: the delete key at x = 6, y = 106 - 8 * 18 = -38.
void KeyboardControl::BuildGrids(const std::uint32_t* left, const std::uint32_t* right)
{
    for (int row = 0; row < kLeftRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            AddKey(left[row * kColumns + column], kLeftColumns[column], kFirstRow - kRowStep * static_cast<float>(row));
    for (int row = 0; row < kRightRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            AddKey(right[row * kColumns + column], kRightColumns[column],
                   kFirstRow - kRowStep * static_cast<float>(row));
}

void KeyboardControl::AddKey(std::uint32_t codePoint, float x, float y)
{
    if (codePoint == 0)
        return;
    // Only the record is made here; its button follows in Update. The reference and the address
    // stay valid as further keys are added, since a list doesn't move its elements.
    Key& key = m_keys.emplace_back();
    key.m_keyboard = this;
    key.m_font = g_globals.mainFont;
    key.m_label = Utf8Of(&codePoint, 1);
    key.m_offset = Vector3{x, y, 0.0f};
    const float width = key.m_label == kDeleteLabel ? kDeleteWidth : kKeySide;
    key.m_size = Vector3{width * kKeyScale, kKeySide * kKeyScale, 0.0f};
}

// Buttons go before the records they point at, and the page flag flips before BuildKeys reads it.
// m_text and m_length aren't touched, so the typed text survives the switch.
void KeyboardControl::TogglePage()
{
    for (Key& key : m_keys) {
        if (key.m_button)
            key.m_button->SetSliceHandler({});
    }
    TakeOutButtons();
    m_keys.clear();
    m_hiragana = !m_hiragana;
    BuildKeys();
}

void KeyboardControl::MakeButton(Key& key)
{
    const bool deleteKey = key.m_label == kDeleteLabel;
    const bool spaceKey = key.m_label == kSpaceLabel;
    const TextureRef& backing = deleteKey ? m_backKeyTexture : spaceKey ? m_spaceKeyTexture : m_keyTexture;
    Vector3 at;
    Vector3::Add(at, m_position, key.m_offset);
    auto* button = new MenuButton(
        backing, at, Brimsel::Delegate0<void>::Callee<Key>(&key, &Key::OnPressed).ToDelegate(), -1, key.m_size, {});
    button->m_touchMarginX = 0.0f;
    button->m_touchMarginY = 0.0f;
    button->m_tapFires = false;
    button->m_position.z = 10.0f;
    button->m_layerMask = m_layerMask;
    // Letter and digit keys get a slight random tilt: a draw of 8 gives 3, then 1 after the
    // division. The delete and space keys stay straight.
    button->m_angle = GlobalRandom.NextFloat(10.0f) - 5.0f;
    if (!deleteKey && !spaceKey)
        button->m_angle /= 3.0f;
    else
        button->m_angle = 0.0f;
    button->m_colour = Colour(kKeyColour);
    button->m_onRemoved =
        ControlRemovedDelegate::Callee<KeyboardControl>(this, &KeyboardControl::OnButtonRemoved).ToDelegate();
    key.m_button = button;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    // The space key shows a texture instead of a glyph, so it skips the font lookup.
    if (spaceKey) {
        button->AddDecoration(m_spaceTexture, nullptr, 0.0f, 0.0f, Vector3{}, Vector3{}, Colour(0xFFFFFFFFu),
                              m_layerMask);
        return;
    }
    const char* cursor = key.m_label.c_str();
    const std::uint32_t codePoint = DecodeUtf8Char(cursor);
    const Brimsel::BitmapGlyph* glyph = key.m_font ? key.m_font->FindGlyph(codePoint) : nullptr;
    // Without a font, glyph or page the key still works; it just shows no character.
    if (!glyph || !key.m_font->HasPage(*glyph))
        return;
    float uv[4];
    Vector3 pixels;
    GlyphRectangle(*key.m_font, *glyph, uv, pixels);
    button->AddDecoration(key.m_font->GetPageTexture(glyph->page & 0xFF), uv, button->m_angle, 0.0f, Vector3{},
                          Vector3{0.0f, 0.0f, GlyphScale()}, Colour(0xFFFFFFFFu), m_layerMask);
}

void KeyboardControl::Update(float)
{
    for (Key& key : m_keys) {
        if (key.m_button)
            Vector3::Add(key.m_button->m_position, m_position, key.m_offset);
        else
            MakeButton(key);
    }
    if (m_toggleButton)
        Vector3::Add(m_toggleButton->m_position, m_position, kToggleOffset);
}

void KeyboardControl::OnKey(Key& key)
{
    // The key's own tilt is passed on, so the typed character leans in the field as it does on the
    // keyboard.
    if (key.m_label == kDeleteLabel)
        DeleteLast();
    else
        AddCharacter(key.m_label.c_str(), key.m_button ? key.m_button->m_angle : 0.0f);
}

void KeyboardControl::AddCharacter(const char* text, float angle)
{
    // m_length counts characters, not bytes, and grows by one per call, so the text must be a
    // single character: five kana make a length of 5 but 15 bytes.
    if (!text || m_length >= m_maxLength)
        return;
    m_text += text;
    // m_angles can be shorter than the limit, as Release empties it and only BuildKeys resizes it;
    // Render takes 0 for a missing angle.
    if (static_cast<std::size_t>(m_length) < m_angles.size())
        m_angles[static_cast<std::size_t>(m_length)] = angle;
    ++m_length;
    m_onCharacter.Invoke(text);
}

void KeyboardControl::DeleteLast()
{
    if (m_length <= 0)
        return;
    // Two kana take 6 bytes: the loop backs up from 6 to 4, dropping the lead byte leaves 3, and
    // the first kana remains. The old angle stays in m_angles until the next character overwrites
    // it.
    std::size_t end = m_text.size();
    // Back over continuation bytes to the last character's lead byte.
    while (end > 0 && (static_cast<unsigned char>(m_text[end - 1]) & 0xC0u) == 0x80u)
        --end;
    if (end > 0)
        --end;
    m_text.resize(end);
    --m_length;
}

void KeyboardControl::Render(const Vector3& tint)
{
    Vector3 field;
    Vector3::Add(field, m_position, m_fieldOffset);
    Vector3 backing;
    Vector3::Add(backing, field, m_fieldBackingOffset);
    DrawTexturedQuad(m_fieldTexture,
                     Vector3{TextureWidth(m_fieldTexture) * 0.5f, TextureHeight(m_fieldTexture) * 0.5f, 1.0f}, 0.0f,
                     backing, 0xFFFFFFFFu);
    Brimsel::BitmapFont* font = g_globals.mainFont;
    const char* cursor = m_text.c_str();
    float x = field.x + kFirstCharacter;
    // The decoder advances the cursor and the text's closing zero ends the loop. Index and x move
    // on in the loop header, so a character without a glyph still takes up its cell.
    for (std::size_t i = 0; std::uint32_t codePoint = DecodeUtf8Char(cursor); ++i, x += kPitch) {
        const float angle = i < m_angles.size() ? m_angles[i] : 0.0f;
        const Vector3 at{x, field.y, field.z};
        const float side = kKeySide * kKeyScale;
        DrawTexturedQuad(m_keyTexture, Vector3{side, side, 1.0f}, angle, at, 0xFFFFFFFFu);
        const Brimsel::BitmapGlyph* glyph = font ? font->FindGlyph(codePoint) : nullptr;
        if (!glyph || !font->HasPage(*glyph))
            continue;
        float uv[4];
        Vector3 pixels;
        GlyphRectangle(*font, *glyph, uv, pixels);
        const float scale = GlyphScale() * 0.5f;
        // The quad takes left, right, top, bottom, while GlyphRectangle fills left, top, right,
        // bottom; hence the order 0, 2, 1, 3.
        DrawTexturedQuad(font->GetPageTexture(glyph->page & 0xFF), Vector3{pixels.x * scale, pixels.y * scale, 1.0f},
                         angle, at, 0xFFFFFFFFu, uv[0], uv[2], uv[1], uv[3]);
    }
    HUDControl3d::Render(tint);
}
