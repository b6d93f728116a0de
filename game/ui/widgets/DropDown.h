#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/widgets/TouchFollower.h"

#include <string>
#include <vector>

namespace Brimsel {
class BitmapFont;
}

class ListBox;

using OptionList = std::vector<std::string>;

// A scroll bar with two arrows and a draggable thumb.
class VerticalScroller : public HUDControl3d {
public:
    VerticalScroller(int widthUnits, const Vector3& position, const Vector3& size, int minValue, int maxValue, int step,
                     int value, bool ascending, int page, int heightUnits);

    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    static void LoadTextures();
    static void UnloadTextures();

    int m_minValue;
    int m_maxValue;
    int m_step;
    int m_value;
    int m_page;
    float m_thumbY = 0.0f;
    int m_widthUnits;
    int m_heightUnits;
    float m_barWidth;
    float m_barHeight;
    int m_minThumbPage = 5;
    bool m_ascending;  // the value grows downwards
    int m_dragMode = 0;  // 0 none, 1 increase on release, 2 decrease on release, 3 thumb drag
    TouchFollower m_touch;

    static TextureRef s_barTexture;
    static TextureRef s_thumbTexture;
    static TextureRef s_arrowTexture;

private:
    float ArrowHeight() const;
    float ThumbHeight() const;
};

// The column of options a combo box opens; a tap on a row chooses it.
// Options are indices into the owner's list; the list's size means none.
class ListBox : public HUDControl3d {
public:
    ListBox(const Vector3& position, const Vector3& size, const OptionList* items, std::size_t selected,
            int visibleRows, int textSize, int widthUnits, int rowUnits);
    ~ListBox() override;

    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    void SetSelectHandler(const Brimsel::Delegate0<void>& handler) { m_onSelect = handler; }

    static void LoadTextures();
    static void UnloadTextures();

    const OptionList* m_items;
    std::size_t m_selected;
    std::size_t m_hovered;
    VerticalScroller* m_scroller = nullptr;
    Brimsel::BitmapFont* m_font;
    Colour m_textColour{0xFF000000u};
    int m_widthUnits;
    int m_rowUnits;
    int m_textSize;
    float m_listWidth;
    float m_rowHeight;
    Brimsel::Delegate0<void> m_onSelect;
    TouchFollower m_touch;
    int m_visibleRows;

    static TextureRef s_boxTexture;

private:
    int Rows() const;
    bool Inside(float x, float y) const;
    std::size_t OptionAt(float y) const;
    void OnScrollerRemoved(HUDControl* control);
};

// A box showing the chosen option with an arrow; a press opens a list box
// below it, and a choice there closes it again in the next update. The
// owning screen fills the fields.
class ComboBox : public HUDControl3d {
public:
    ComboBox() = default;
    ~ComboBox() override;

    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    void CloseList();

    static void LoadTextures();
    static void UnloadTextures();

    const OptionList* m_items = nullptr;
    std::size_t m_selected = 0;
    int m_visibleRows = 4;
    const char* m_label = nullptr;
    int m_textSize = 16;
    float m_boxWidth = 0.0f;
    float m_boxHeight = 0.0f;
    Brimsel::BitmapFont* m_font = nullptr;
    Colour m_textColour{0xFF000000u};
    ListBox* m_list = nullptr;
    bool m_closeRequested = false;
    TouchFollower m_touch;

    static TextureRef s_boxTexture;
    static TextureRef s_arrowTexture;

private:
    void OnListSelect();
    void OnListRemoved(HUDControl* control);
};
