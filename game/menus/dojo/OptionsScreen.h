#pragma once

#include "game/ui/screens/BaseScreen.h"

class CheckBox;
class MenuButton;
class RadioButton;
class SliderControl;

// The dojo's options: full screen, widescreen, the language and the two
// volumes, taken into the live settings and save record when the apply
// fruit is sliced; the back bomb returns to the dojo. The records reach
// disk with the next save.
class OptionsScreen : public BaseScreen {
public:
    enum OptionsState : int { OPTIONS_SLIDE_IN = 0, OPTIONS_SHOWN = 1, OPTIONS_BACK = 2 };

    explicit OptionsScreen(HUDControl* parent);
    ~OptionsScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    virtual void DeleteChild(HUDControl* control);

    void OnBack();
    void Apply();

    static void LoadTextures();
    static void UnloadTextures();

    HUDControl* m_parent;
    MenuButton* m_backButton = nullptr;
    MenuButton* m_applyButton = nullptr;
    CheckBox* m_fullscreenBox = nullptr;
    CheckBox* m_widescreenBox = nullptr;
    RadioButton* m_englishButton = nullptr;
    RadioButton* m_frenchButton = nullptr;
    SliderControl* m_effectsSlider = nullptr;
    SliderControl* m_musicSlider = nullptr;
    float m_applyCooldown = 1.0f;

private:
    void CreateWidgets();
    void CreateApplyButton();
    template <class Widget>
    Widget* AddWidget(Widget* widget);
    template <class Widget>
    void DropWidget(Widget*& widget);
};
