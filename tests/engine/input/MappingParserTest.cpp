/*
 * Checks the text side of input mapping: key and state names become codes, mapping lines become
 * bindings, and events are matched against those bindings. The tests are tables of cases run
 * through one loop, with a label printed on failure. Button and Pointer build the expected
 * bindings, and the matching test uses them again as input.
 */
#include "engine/input/MappingParser.h"

#include "engine/core/NameHash.h"
#include "engine/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<ParsedBinding> Parse(const std::string& text) { return ParseMappingText(text.data(), text.size()); }

TEST(KeyCodes, TableKnowsEveryNameCaseInsensitively)
{
    // There are fewer names than the highest code, 187, and Esc and Escape share code 1, so a code
    // is not a position in the name table.
    EXPECT_EQ(KeyNameCount(), 169);
    struct Case {
        const char* name;
        std::uint32_t code;
    };
    // Lookup ignores case and accepts a kc_ prefix, as in kc_minus. Code 0 is the answer for an
    // unknown or empty name, so no real key may use it.
    const Case cases[] = {{"esc", 1},
                          {"ESCAPE", 1},
                          {"pause", 2},
                          {"1", 3},
                          {"0", 12},
                          {"kc_minus", 13},
                          {"Enter", 29},
                          {"LeftCtrl", 30},
                          {"Tilde", 42},
                          {"Space", 58},
                          {"F10", 69},
                          {"ScrollLock", 71},
                          {"KeypadDot", 84},
                          {"F11", 85},
                          {"F15", 89},
                          {"SysRq", 107},
                          {"MouseButton1", 108},
                          {"mousebutton8", 115},
                          {"MouseAxisX", 116},
                          {"MouseAxisY", 117},
                          {"Touch1", 137},
                          {"Touch16", 152},
                          {"TouchAxisX1", 153},
                          {"TouchAxisY16", 184},
                          {"AccelAxisZ", 187},
                          {"Nope", 0},
                          {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
    // States are single bits that can be combined in a mask; 0 means the name is unknown.
    EXPECT_EQ(InputStateFromName("Pressed"), 1u);
    EXPECT_EQ(InputStateFromName("dead"), 64u);
    EXPECT_EQ(InputStateFromName("held"), 0u);
}

struct ParseCase {
    const char* label;
    std::string text;
    std::vector<ParsedBinding> expected;
};

// Leaves pointerCode at its default, and Pointer does the same with buttonCode, so the comparison
// also catches a code stored in the wrong field.
ParsedBinding Button(const char* action, std::uint32_t code, std::uint32_t states)
{
    ParsedBinding b;
    b.action = HashNameLower(action);
    b.mask = kInputClassButton | states;
    b.buttonCode = code;
    return b;
}

ParsedBinding Pointer(const char* action, std::uint16_t code, std::uint32_t states)
{
    ParsedBinding b;
    b.action = HashNameLower(action);
    b.mask = kInputClassPointer | states;
    b.pointerCode = code;
    return b;
}

bool operator==(const ParsedBinding& a, const ParsedBinding& b)
{
    return a.action == b.action && a.mask == b.mask && a.pointerCode == b.pointerCode && a.buttonCode == b.buttonCode;
}

TEST(MappingParser, LinesBecomeBindings)
{
    // State words add up to the mask: "down, active" is 2 + 16 = 18, and "PRESSED , Released" is 1
    // + 4 = 5. With several keys the last one wins, so "Space, Enter" gives 29 and not 58. Move or
    // active turns the binding into a pointer, which is why Touch1 lands in pointerCode there. In
    // the name with stray bytes, 0xC3 and 0xFF are 195 and 255, both above 175, which leaves "A".
    const ParseCase cases[] = {
        {"only the last key counts", "Fire: Space, Enter; pressed\n", {Button("Fire", 29, 1)}},
        {"mouse axis is a pointer", "Look: MouseAxisX; move\n", {Pointer("Look", 116, 32)}},
        {"active makes a pointer", "Hold: Touch1; down, active\n", {Pointer("Hold", 137, 18)}},
        {"no final line feed", "A: Q; pressed\r\nB: W; released", {Button("A", 17, 1), Button("B", 18, 4)}},
        {"blanks, tabs and case", " \tgo :  ESC ;\tPRESSED , Released \n", {Button("go", 1, 5)}},
        {"unknown key or state skips the line", "A: Nokey; pressed\nB: Q; nostate\nC: W; down\n", {Button("C", 18, 2)}},
        {"blank and colon-less lines add nothing",
         "A: Q; pressed\n\njunk line\n  \nB: W; up\n",
         {Button("A", 17, 1), Button("B", 18, 8)}},
        {"line without semicolon adds nothing", "A: Q; pressed\nB: W\n", {Button("A", 17, 1)}},
        {"bytes above 175 are dropped from names", "A\xC3\xFF: Q; pressed\n", {Button("A", 17, 1)}},
        {"overlong names match nothing", "A: " + std::string(300, 'Q') + "; pressed\n", {}},
        {"empty text", "", {}},
    };
    for (const ParseCase& c : cases) {
        const std::vector<ParsedBinding> got = Parse(c.text);
        EXPECT_EQ(got.size(), c.expected.size()) << c.label;
        // A wrong count has already been reported; this guard keeps the loop from indexing past
        // the shorter list.
        if (got.size() == c.expected.size()) {
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(got[i] == c.expected[i]) << c.label << " binding " << i;
        }
    }
    // A null pointer gives an empty result even when the length says there are ten bytes.
    EXPECT_TRUE(ParseMappingText(nullptr, 10).empty());
}

InputEvent Event(std::uint32_t type, std::uint16_t pointerCode, std::uint32_t keyCode)
{
    InputEvent e;
    e.type = type;
    e.pointerCode = pointerCode;
    e.keyCode = keyCode;
    return e;
}

TEST(MappingParser, EventsMatchBindingsByClassStateAndCode)
{
    struct MatchCase {
        const char* label;
        ParsedBinding binding;
        InputEvent event;
        bool matches;
    };
    // Class must be equal, state bits must overlap and codes must agree. Mouse axis bindings
    // compare codes by shared bits: 116 & 153 is 16, a match, while 117 & 128 is 0. Touch bindings
    // need the exact code, so 153 does not match 154 although the two share bits.
    const MatchCase cases[] = {
        {"button, same key and state", Button("a", 29, 1), Event(kInputClassButton | 1, 0, 29), true},
        {"button, other key", Button("a", 29, 1), Event(kInputClassButton | 1, 0, 30), false},
        {"button, other state", Button("a", 29, 1), Event(kInputClassButton | 4, 0, 29), false},
        {"class must agree", Button("a", 29, 32), Event(kInputClassPointer | 32, 29, 0), false},
        {"mouse axis", Pointer("a", 116, 32), Event(kInputClassPointer | 32, 116, 0), true},
        {"mouse axis X fires for TouchAxisX1", Pointer("a", 116, 32), Event(kInputClassPointer | 32, 153, 0), true},
        {"mouse axis Y shares no bit with 128", Pointer("a", 117, 32), Event(kInputClassPointer | 32, 128, 0), false},
        {"touch codes match exactly", Pointer("a", 153, 32), Event(kInputClassPointer | 32, 154, 0), false},
        {"touch code equal", Pointer("a", 154, 32), Event(kInputClassPointer | 32, 154, 0), true},
    };
    for (const MatchCase& c : cases) {
        // The matcher takes the binding's fields one by one, so parsed bindings can be tested
        // without building a device or a handler.
        EXPECT_EQ(EventMatchesBinding(c.binding.mask, c.binding.pointerCode, c.binding.buttonCode, c.event), c.matches)
            << c.label;
    }
}

}  // namespace
