/*
 * Builds a drop-down from three nested controls. A press on the combo box creates a list box over
 * the same options, and the list box adds a scroller when the options outnumber its rows; the
 * scroller's value is the index of the first row shown. A choice travels back through
 * OnListSelect, which copies the index and asks for the list to be closed in the combo box's next
 * update. Each owner deletes the control it opened, and removal callbacks clear its pointer if
 * that control is removed from elsewhere first.
 */
#include "game/ui/widgets/DropDown.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cstdint>

TextureRef VerticalScroller::s_barTexture;
TextureRef VerticalScroller::s_thumbTexture;
TextureRef VerticalScroller::s_arrowTexture;
TextureRef ListBox::s_boxTexture;
TextureRef ComboBox::s_boxTexture;
TextureRef ComboBox::s_arrowTexture;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

void DrawOption(Brimsel::BitmapFont* font, const std::string& text, float x, float y, float scale, Colour colour,
                const Vector3& tint)
{
    if (font)
        font->DrawText(Utf8Iterator(text.c_str()), Vector3{x, y, 0.0f}, Colour::FromTintedARGB(tint, colour.argb).argb,
                       scale, 1, 0.0f, 0.0f, nullptr, 0.0f);
}

}  // namespace

// A width of 0 units stands for 21. Both bar dimensions are scaled by size.y, so a size.y of 2
// makes the default bar 42 wide. m_barWidth reads m_widthUnits, which must therefore stay declared
// before it.
VerticalScroller::VerticalScroller(int widthUnits, const Vector3& position, const Vector3& size, int minValue,
                                   int maxValue, int step, int value, bool ascending, int page, int heightUnits)
    : m_minValue(minValue),
      m_maxValue(maxValue),
      m_step(step),
      m_value(value),
      m_page(page),
      m_widthUnits(widthUnits == 0 ? 21 : widthUnits),
      m_heightUnits(heightUnits),
      m_barWidth(static_cast<float>(m_widthUnits) * size.y),
      m_barHeight(static_cast<float>(heightUnits) * size.y),
      m_ascending(ascending)
{
    m_position = position;
    m_size = size;
    m_layerMask = LayerBit(HUDLayer::LAYER_TOP);
}

float VerticalScroller::ArrowHeight() const { return TextureHeight(s_arrowTexture) * m_size.y * 0.5f; }

float VerticalScroller::ThumbHeight() const { return TextureHeight(s_thumbTexture) * m_size.y * 0.5f; }

void VerticalScroller::Update(float)
{
    const float arrow = ArrowHeight();
    const float thumb = ThumbHeight();
    const float top = m_position.y + m_barHeight * 0.5f;
    const float bottom = m_position.y - m_barHeight * 0.5f;
    const TouchFollower::Step step =
        m_touch.Follow(m_position.x - m_barWidth * 0.5f, m_position.x + m_barWidth * 0.5f, bottom, top);
    // The press fixes what the whole touch will do. Arrows only set the mode here and change the
    // value on release, and a press between them starts a drag only if the page is large enough
    // for a thumb. A page of 4 against the minimum of 5 leaves just the arrows.
    if (step == TouchFollower::Step::Pressed) {
        const float y = m_touch.point.y;
        if (y >= top - arrow)
            m_dragMode = m_ascending ? 2 : 1;
        else if (y <= bottom + arrow)
            m_dragMode = m_ascending ? 1 : 2;
        else
            m_dragMode = m_page >= m_minThumbPage ? 3 : 0;
    } else if (step == TouchFollower::Step::Held && m_dragMode == 3) {
        // The limits are for the thumb's centre, so they lie half a thumb inside the arrows.
        // Render uses the same span.
        const float travelTop = top - thumb * 0.5f - arrow;
        const float travelBottom = bottom + thumb * 0.5f + arrow;
        const float y = m_touch.point.y;
        if (y > travelTop) {
            m_value = m_minValue;
        } else if (y < travelBottom) {
            m_value = m_maxValue;
        } else {
            // Counted from the minimum, as the list boxes' ranges from 0 are.
            const float t = (travelTop - y) / (travelTop - travelBottom + 0.5f);
            // The cast rounds down, and the extra 0.5 keeps the divisor from being zero when there
            // is no travel. With a range of 0 to 10 and a travel of 100, the lowest point of the
            // travel gives 9; the maximum comes only from below it.
            m_value = std::clamp(m_minValue + static_cast<int>(t * static_cast<float>(m_maxValue - m_minValue)),
                                 m_minValue, m_maxValue);
        }
        // The value was worked out as growing downwards, so it is mirrored within the range
        // otherwise: in 0 to 10, a 3 becomes 7.
        if (!m_ascending)
            m_value = m_maxValue + m_minValue - m_value;
    } else if (step == TouchFollower::Step::Released) {
        // One step per tap, held within the range. A finished drag changes nothing more here, as
        // its value was set while held.
        if (m_dragMode == 1)
            m_value = std::min(m_value + m_step, m_maxValue);
        else if (m_dragMode == 2)
            m_value = std::max(m_value - m_step, m_minValue);
        m_dragMode = 0;
    }
}

void VerticalScroller::Render(const Vector3&)
{
    const float arrow = ArrowHeight();
    const float thumb = ThumbHeight();
    DrawTexturedQuad(s_barTexture, Vector3{m_barWidth, m_barHeight, 1.0f}, 0.0f, m_position, kWhite);
    DrawTexturedQuad(s_arrowTexture, Vector3{m_barWidth, arrow, 1.0f}, 0.0f,
                     Vector3{m_position.x, m_position.y + m_barHeight * 0.5f - arrow * 0.5f, m_position.z}, kWhite);
    DrawTexturedQuad(s_arrowTexture, Vector3{m_barWidth, arrow, 1.0f}, 0.0f,
                     Vector3{m_position.x, m_position.y - m_barHeight * 0.5f + arrow * 0.5f, m_position.z}, kWhite,
                     1.0f, 0.0f, 1.0f, 0.0f);
    if (m_page < m_minThumbPage)
        return;
    const float travelTop = m_position.y + m_barHeight * 0.5f - thumb * 0.5f - arrow;
    const float travel = m_barHeight - thumb - 2.0f * arrow;
    // An empty range puts the thumb at its starting end instead of dividing by zero.
    const float fraction = m_maxValue == m_minValue
        ? 0.0f
        : static_cast<float>(m_value - m_minValue) / static_cast<float>(m_maxValue - m_minValue);
    // With a travel of 100 and a fraction of 0.25, the thumb sits 25 below the top of its travel
    // when ascending and 75 below it otherwise.
    m_thumbY = m_ascending ? travelTop - fraction * travel : travelTop - travel + fraction * travel;
    DrawTexturedQuad(s_thumbTexture, Vector3{m_barWidth, thumb, 1.0f}, 0.0f,
                     Vector3{m_position.x, m_thumbY, m_position.z}, kWhite);
}

void VerticalScroller::LoadTextures()
{
    s_barTexture = LoadLocalisedTexture("vbar.tex");
    s_thumbTexture = LoadLocalisedTexture("vslider.tex");
    s_arrowTexture = LoadLocalisedTexture("arrow.tex");
}

void VerticalScroller::UnloadTextures()
{
    s_barTexture.Reset();
    s_thumbTexture.Reset();
    s_arrowTexture.Reset();
}

// The position is the centre of the first row, and further rows go down from it. The options are
// not copied, so the vector must outlive the list. m_hovered starts at the option count, meaning
// none.
ListBox::ListBox(const Vector3& position, const Vector3& size, const OptionList* items, std::size_t selected,
                 int visibleRows, int textSize, int widthUnits, int rowUnits)
    : m_items(items),
      m_selected(selected),
      m_hovered(items ? items->size() : 0),
      m_font(g_globals.mainFont),
      m_widthUnits(widthUnits),
      m_rowUnits(rowUnits),
      m_textSize(textSize),
      m_listWidth(static_cast<float>(widthUnits) * size.x),
      m_rowHeight(static_cast<float>(rowUnits) * size.y),
      m_visibleRows(visibleRows)
{
    m_position = position;
    m_size = size;
    m_layerMask = LayerBit(HUDLayer::LAYER_TOP);
    const int count = items ? static_cast<int>(items->size()) : 0;
    const int rows = visibleRows;
    // When all options fit there is no scroller, and the other methods then take the first row as
    // option 0.
    if (count <= rows)
        return;
    // Opens with the selected option in the third row where possible. With 10 options and 4 rows,
    // selecting 5 starts at 3, selecting 0 starts at 0, and selecting 9 is held to 6 so that the
    // last page stays full.
    const int first = std::clamp(static_cast<int>(selected) - 2, 0, count - rows);
    m_scroller = new VerticalScroller(
        0,
        Vector3{position.x + m_listWidth * 0.5f, position.y - static_cast<float>(rows - 1) * m_rowHeight * 0.5f, -1.0f},
        size, 0, count - rows, 1, first, true, rows, rows * 16);
    // The bar's width is known only after construction. This half width puts its left edge on the
    // list's right edge, so the two touch areas lie side by side.
    m_scroller->m_position.x += m_scroller->m_barWidth * 0.5f;
    m_scroller->m_onRemoved = ControlRemovedDelegate::Callee<ListBox>(this, &ListBox::OnScrollerRemoved).ToDelegate();
    m_scroller->Init();
    if (g_globals.controlList)
        g_globals.controlList->Add(m_scroller);
}

ListBox::~ListBox()
{
    ListBox::Release();
    m_onSelect.Clear();
}

void ListBox::OnScrollerRemoved(HUDControl* control)
{
    if (control == m_scroller)
        m_scroller = nullptr;
}

// Can run more than once, as the destructor calls it again: the scroller pointer is null by then.
// The scroller leaves the control list before it is deleted, so the list is not left with a dead
// pointer.
void ListBox::Release()
{
    if (VerticalScroller* scroller = m_scroller) {
        // Its OnRemoved forgets it here, so it is deleted once.
        scroller->m_onRemoved.Invoke(scroller);
        m_scroller = nullptr;
        if (g_globals.controlList)
            g_globals.controlList->Remove(scroller);
        delete scroller;
    }
    m_font = nullptr;
}

int ListBox::Rows() const
{
    const int count = m_items ? static_cast<int>(m_items->size()) : 0;
    return std::min(m_visibleRows, count);
}

bool ListBox::Inside(float x, float y) const
{
    // Covers only rows that have an option, so a list with fewer options than m_visibleRows does
    // not answer below its last one.
    const float half = m_rowHeight * 0.5f;
    return x >= m_position.x - m_listWidth * 0.5f && x <= m_position.x + m_listWidth * 0.5f &&
        y >= m_position.y - half - static_cast<float>(Rows() - 1) * m_rowHeight && y <= m_position.y + half;
}

std::size_t ListBox::OptionAt(float y) const
{
    // Counts rows down from the top edge of the first. With rows 16 high, a point 40 below that
    // edge is in row 2, and a scroller value of 3 makes it option 5. The result is capped at the
    // option count, which Update refuses as a choice.
    const int row = static_cast<int>((m_position.y + m_rowHeight * 0.5f - y) / m_rowHeight);
    const auto option = static_cast<std::uint16_t>(row + (m_scroller ? m_scroller->m_value : 0));
    return std::min<std::size_t>(option, m_items ? m_items->size() : 0);
}

void ListBox::Update(float)
{
    // The pointer highlights a row even without a touch; a touch handled below can then override
    // it.
    if (Inside(g_globals.pointerX, g_globals.pointerY))
        m_hovered = OptionAt(g_globals.pointerY);
    const float half = m_rowHeight * 0.5f;
    const TouchFollower::Step step =
        m_touch.Follow(m_position.x - m_listWidth * 0.5f, m_position.x + m_listWidth * 0.5f,
                       m_position.y - half - static_cast<float>(Rows() - 1) * m_rowHeight, m_position.y + half);
    if (step == TouchFollower::Step::None)
        return;
    // A finger that slides off the list and lifts there chooses nothing, and the list stays open.
    if (!Inside(m_touch.point.x, m_touch.point.y))
        return;
    if (step == TouchFollower::Step::Released) {
        const std::size_t option = OptionAt(m_touch.point.y);
        if (m_items && option < m_items->size()) {
            // Stored before the call, because the combo box's handler reads it from here.
            m_selected = option;
            m_onSelect.Invoke();
        }
    } else {
        m_hovered = OptionAt(m_touch.point.y);
    }
}

void ListBox::Render(const Vector3& tint)
{
    if (!m_items)
        return;
    const std::size_t first = m_scroller ? static_cast<std::size_t>(m_scroller->m_value) : 0;
    for (int row = 0; row < m_visibleRows && first + static_cast<std::size_t>(row) < m_items->size(); ++row) {
        const std::size_t option = first + static_cast<std::size_t>(row);
        const float y = m_position.y - static_cast<float>(row) * m_rowHeight;
        // The hover colour wins over the selection colour when both fall on one row.
        const std::uint32_t colour = option == m_hovered ? 0xFF5096FFu : option == m_selected ? 0xFF0000FFu : kWhite;
        DrawTexturedQuad(s_boxTexture, Vector3{m_listWidth, m_rowHeight, 1.0f}, 0.0f,
                         Vector3{m_position.x, y, m_position.z}, colour);
        DrawOption(m_font, (*m_items)[option], m_position.x - m_listWidth * 0.5f + 5.0f * m_size.x, y + 7.0f * m_size.y,
                   static_cast<float>(m_textSize) * m_size.x, m_textColour, tint);
    }
}

void ListBox::LoadTextures() { s_boxTexture = LoadLocalisedTexture("box.tex"); }

void ListBox::UnloadTextures() { s_boxTexture.Reset(); }

ComboBox::~ComboBox() { ComboBox::Release(); }

void ComboBox::Release()
{
    CloseList();
    m_font = nullptr;
}

void ComboBox::OnListSelect()
{
    if (m_list)
        m_selected = m_list->m_selected;
    // This runs inside the list's own Update, so the list is not deleted here; the flag leaves
    // that to the next ComboBox::Update.
    m_closeRequested = true;
}

void ComboBox::OnListRemoved(HUDControl* control)
{
    if (control == m_list)
        m_list = nullptr;
}

// Does nothing without an open list. The local pointer is needed because the callback clears
// m_list. Deleting the list also takes its scroller along, through ListBox::Release.
void ComboBox::CloseList()
{
    ListBox* list = m_list;
    if (!list)
        return;
    // Its OnRemoved forgets it here, so it is deleted once.
    list->m_onRemoved.Invoke(list);
    m_list = nullptr;
    if (g_globals.controlList)
        g_globals.controlList->Remove(list);
    delete list;
}

void ComboBox::Update(float)
{
    // Handled before the touch, so a press in the same update finds the list gone and opens a new
    // one.
    if (m_closeRequested) {
        CloseList();
        m_closeRequested = false;
    }
    // The touch area takes in the arrow to the right of the box, at the width Render draws it.
    const float arrowWidth = m_size.x * TextureWidth(s_arrowTexture) * 0.5f;
    if (m_touch.Follow(m_position.x - m_boxWidth * 0.5f, m_position.x + m_boxWidth * 0.5f + arrowWidth,
                       m_position.y - m_boxHeight * 0.5f,
                       m_position.y + m_boxHeight * 0.5f) != TouchFollower::Step::Pressed)
        return;
    // A press on the box while the list is open closes it without changing the selection.
    if (m_list) {
        CloseList();
        return;
    }
    // With a box and rows both 16 high, the first row's centre is 17 below the box's, leaving a
    // gap of 1. The list starts from the current selection.
    m_list = new ListBox(Vector3{m_position.x, m_position.y - m_boxHeight - 1.0f, -1.0f}, m_size, m_items, m_selected,
                         m_visibleRows, 14, 128, 16);
    m_list->Init();
    m_list->SetSelectHandler(Brimsel::Delegate0<void>::Callee<ComboBox>(this, &ComboBox::OnListSelect).ToDelegate());
    m_list->m_onRemoved = ControlRemovedDelegate::Callee<ComboBox>(this, &ComboBox::OnListRemoved).ToDelegate();
    if (g_globals.controlList)
        g_globals.controlList->Add(m_list);
}

void ComboBox::Render(const Vector3& tint)
{
    if (m_font && m_label) {
        m_font->DrawText(
            Utf8Iterator(m_label),
            Vector3{m_position.x + m_boxWidth * 0.5f + 25.0f * m_size.x, m_position.y + 7.0f * m_size.y, 0.0f},
            Colour::FromTintedARGB(tint, 0xFFFFFF00u).argb, static_cast<float>(m_textSize) * m_size.x, 1, 0.0f, 0.0f,
            nullptr, 0.0f);
    }
    DrawTexturedQuad(s_boxTexture, Vector3{m_boxWidth, m_boxHeight, 1.0f}, 0.0f, m_position, kWhite);
    // This is twice the drawn width: a 40 pixel texture at scale 1 is drawn 20 wide, and a quarter
    // of 40 places its centre 10 past the box's edge, so the two touch.
    const float arrowWidth = TextureWidth(s_arrowTexture) * m_size.x;
    DrawTexturedQuad(s_arrowTexture, Vector3{arrowWidth * 0.5f, m_boxHeight, 1.0f}, 0.0f,
                     Vector3{m_position.x + m_boxWidth * 0.5f + arrowWidth * 0.25f, m_position.y, m_position.z},
                     kWhite);
    // An index outside the options, or no options at all, leaves the box blank.
    if (m_items && m_selected < m_items->size())
        DrawOption(m_font, (*m_items)[m_selected], m_position.x - m_boxWidth * 0.5f + 5.0f * m_size.x,
                   m_position.y + 7.0f * m_size.y, static_cast<float>(m_textSize) * m_size.x, m_textColour, tint);
}

void ComboBox::LoadTextures()
{
    s_boxTexture = LoadLocalisedTexture("box.tex");
    s_arrowTexture = LoadLocalisedTexture("expand_arrow.tex");
}

void ComboBox::UnloadTextures()
{
    s_boxTexture.Reset();
    s_arrowTexture.Reset();
}
