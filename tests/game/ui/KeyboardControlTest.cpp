#include "game/ui/widgets/KeyboardControl.h"

#include "game/ui/buttons/MenuButton.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard = new KeyboardControl;
        keyboard->m_position = Vector3{20.0f, -10.0f, 0.0f};
        keyboard->m_maxLength = 3;
        keyboard->m_onCharacter =
            Brimsel::Delegate1<void, const char*>::Callee<KeyboardTest>(this, &KeyboardTest::Typed).ToDelegate();
        keyboard->Init();
        scope.List().Add(keyboard);
        Frame([] {});  // the keyboard's update makes the key buttons
    }
    void Typed(const char* text) { typed += text; }
    template <class Touch>
    void Frame(Touch touch)
    {
        TouchDriver::Age();
        touch();
        scope.List().Update(kFrame);
    }
    // A tap on the key at that offset from the keyboard.
    void Tap(float x, float y)
    {
        const Vector3 at{keyboard->m_position.x + x, keyboard->m_position.y + y, 0.0f};
        Frame([at] { TouchDriver::Press(0, at.x, at.y); });
        Frame([] { TouchDriver::Release(0); });
        Frame([] {});
    }
    int ButtonCount()
    {
        int count = 0;
        scope.List().ForEach([&count](HUDControl* control) {
            if (dynamic_cast<MenuButton*>(control))
                ++count;
        });
        return count;
    }

    TouchDriver m_touches;
    ListScope scope;
    KeyboardControl* keyboard = nullptr;
    std::string typed;
};

// Left grid columns from x -120, right grid from -12; rows from y 106 down by 18.
constexpr float kA[] = {-120.0f, 88.0f};  // あ, row 2
constexpr float kI[] = {-102.0f, 88.0f};  // い
constexpr float kOne[] = {-120.0f, 106.0f};  // 1
constexpr float kDelete[] = {6.0f, -38.0f};  // right grid, row 9
constexpr float kToggle[] = {15.0f, -68.0f};

TEST_F(KeyboardTest, TypesKanaSwitchesPagesAndDeletes)
{
    // 51 keys on the left (digits and kana), 36 on the right, the toggle.
    EXPECT_EQ(keyboard->GetKeys().size(), 51u + 36u);
    EXPECT_EQ(ButtonCount(), 51 + 36 + 1);

    Tap(kA[0], kA[1]);
    Tap(kI[0], kI[1]);
    EXPECT_EQ(keyboard->m_text, "\xE3\x81\x82\xE3\x81\x84");  // あい
    EXPECT_EQ(keyboard->m_length, 2);
    EXPECT_EQ(typed, keyboard->m_text);

    Tap(kToggle[0], kToggle[1]);
    EXPECT_FALSE(keyboard->m_hiragana);
    EXPECT_EQ(ButtonCount(), 51 + 36 + 1);  // every key rebuilt, the old ones gone
    Tap(kA[0], kA[1]);
    EXPECT_EQ(keyboard->m_text, "\xE3\x81\x82\xE3\x81\x84\xE3\x82\xA2");  // あいア
    // Full: further keys are ignored and report nothing.
    Tap(kOne[0], kOne[1]);
    EXPECT_EQ(keyboard->m_length, 3);
    EXPECT_EQ(typed, keyboard->m_text);

    // Delete takes a whole three-byte character off the end.
    Tap(kDelete[0], kDelete[1]);
    EXPECT_EQ(keyboard->m_text, "\xE3\x81\x82\xE3\x81\x84");
    Tap(kOne[0], kOne[1]);  // the digits stay on the katakana page
    EXPECT_EQ(keyboard->m_text,
              "\xE3\x81\x82\xE3\x81\x84"
              "1");
    for (int i = 0; i < 4; ++i)
        Tap(kDelete[0], kDelete[1]);
    EXPECT_EQ(keyboard->m_text, "");
    EXPECT_EQ(keyboard->m_length, 0);

    // Back to hiragana.
    Tap(kToggle[0], kToggle[1]);
    EXPECT_TRUE(keyboard->m_hiragana);
}

TEST_F(KeyboardTest, KatakanaPageMovesTheKanaAndKeepsDigitsAndDelete)
{
    Tap(kToggle[0], kToggle[1]);
    Frame([] {});
    std::string labels;
    for (const KeyboardControl::Key& key : keyboard->GetKeys())
        labels += key.m_label;
    EXPECT_EQ(labels.rfind("12345", 0), 0u);
    EXPECT_NE(labels.find("\xE3\x83\xBC"), std::string::npos);  // ー for 〜
    EXPECT_NE(labels.find(':'), std::string::npos);
    EXPECT_EQ(labels.find("\xE3\x81\x82"), std::string::npos);  // no あ left
}

TEST_F(KeyboardTest, RemovingTheKeyboardTakesItsButtonsWithIt)
{
    keyboard->m_removeRequested = true;
    Frame([] {});
    Frame([] {});
    EXPECT_EQ(ButtonCount(), 0);
    EXPECT_EQ(scope.List().GetCount(), 0u);
}

}  // namespace
