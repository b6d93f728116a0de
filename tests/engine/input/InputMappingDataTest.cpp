/*
 * Parses the shipped mapping file and checks that the listed actions have bindings with the codes
 * and masks expected of them. BindingsOf picks one action's bindings out of the parsed list, and
 * the test compares their number and fields. A change to the data file can therefore fail here
 * without any change in code.
 */
#include "engine/core/NameHash.h"
#include "engine/input/KeyCodes.h"
#include "engine/input/MappingParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Matches by lower-cased name hash, so case does not matter, and keeps the order of the parsed
// list, which the PointerMove check relies on.
std::vector<ParsedBinding> BindingsOf(const char* action, const std::vector<ParsedBinding>& all)
{
    std::vector<ParsedBinding> found;
    for (const ParsedBinding& b : all) {
        if (b.action == HashNameLower(action))
            found.push_back(b);
    }
    return found;
}

// The shipped mapping file binds every action the game registers, each to
// the codes its handler acts on.
TEST(InputMappingData, BindsEveryGameAction)
{
    std::ifstream file(ZESTREL_DATA_DIR "/Input/Input.txt", std::ios::binary);
    ASSERT_TRUE(file) << "data/Input/Input.txt is missing";
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<ParsedBinding> all = ParseMappingText(text.data(), text.size());

    for (int i = 0; i < 16; ++i) {
        const std::string n = std::to_string(i);
        const auto moveX = BindingsOf(("TouchMove_X" + n).c_str(), all);
        const auto moveY = BindingsOf(("TouchMove_Y" + n).c_str(), all);
        const auto down = BindingsOf(("TouchDown_" + n).c_str(), all);
        ASSERT_EQ(moveX.size(), 1u) << i;
        ASSERT_EQ(moveY.size(), 1u) << i;
        ASSERT_EQ(down.size(), 1u) << i;
        // Codes run in step with the index: for i = 15 the X axis is 153 + 15 = 168, the Y axis
        // 169 + 15 = 184 and the contact 137 + 15 = 152.
        EXPECT_EQ(moveX[0].pointerCode, kKeyTouchAxisX1 + i);
        EXPECT_EQ(moveX[0].mask, kInputClassPointer | kInputMove);
        EXPECT_EQ(moveY[0].pointerCode, kKeyTouchAxisY1 + i);
        // Down only: a contact start sends pressed and down together, and a
        // second touch-down in the press frame would hide the press.
        EXPECT_EQ(down[0].mask, kInputClassButton | kInputDown);
        EXPECT_EQ(down[0].buttonCode, kKeyTouch1 + i);
    }
    const auto pointerMove = BindingsOf("PointerMove", all);
    // A mapping line yields one binding, so two axes need two lines, X before Y.
    ASSERT_EQ(pointerMove.size(), 2u);
    EXPECT_EQ(pointerMove[0].pointerCode, kKeyMouseAxisX);
    EXPECT_EQ(pointerMove[1].pointerCode, kKeyMouseAxisY);
    const auto pressed = BindingsOf("PointerPressed", all);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].mask, kInputClassButton | kInputPressed) << "pressed only, not every held frame";
    for (const char* action : {"PointerReleased", "PointerPressedX", "RegressMenu", "ShowPauseMenu"})
        EXPECT_FALSE(BindingsOf(action, all).empty()) << action;
}

}  // namespace
