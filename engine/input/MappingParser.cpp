/*
 * Reads mapping text byte by byte into bindings, and decides which events a binding accepts. The
 * scanner collects a name until a separator says what it was: action, key or state. "Jump: Space;
 * pressed" becomes the action's hash, button code 58 and mask 0x10001. The matcher later tests
 * events against that same mask layout, so the two have to change together.
 */
#include "engine/input/MappingParser.h"

#include "engine/core/NameHash.h"
#include "engine/input/KeyCodes.h"

#include <string>

namespace {

class MappingScanner {
public:
    explicit MappingScanner(std::vector<ParsedBinding>& out) : m_out(out) {}

    void Take(unsigned char byte)
    {
        switch (byte) {
        case ' ':
        // Blanks are dropped even inside a name, so "Left Shift" reads as LeftShift.
        case '\t': return;
        case ':':
            m_action = HashNameLower(m_name.c_str());
            ++m_field;
            m_name.clear();
            return;
        case ',':
            if (m_field == 1)
                m_keyCode |= KeyCodeFromName(m_name.c_str());
            else
                m_stateBits |= InputStateFromName(m_name.c_str());
            m_name.clear();
            return;
        case ';':
            // Assigned, not combined, which discards the keys gathered at commas. The states are
            // cleared here too, so none carry over from an earlier line.
            m_keyCode = KeyCodeFromName(m_name.c_str());
            m_stateBits = 0;
            ++m_field;
            m_name.clear();
            return;
        case '\n': EndLine(); return;
        default:
            // Control bytes fall outside this range, so the carriage return of a Windows line
            // ending does not end up in a name.
            if (byte >= 32 && byte <= 175)
                m_name.push_back(static_cast<char>(byte));
            return;
        }
    }

    // The last line counts without a line feed too.
    void Finish() { EndLine(); }

private:
    // Only a line with both separators completes. A blank or colon-less line
    // would otherwise add the previous line's binding again, because action,
    // key and states carry over from line to line.
    void EndLine()
    {
        // m_field counts separators, so a line with a third colon or semicolon is dropped as well.
        if (m_field == 2) {
            m_stateBits |= InputStateFromName(m_name.c_str());
            Complete();
        }
        m_field = 0;
        m_name.clear();
    }

    void Complete()
    {
        // An unknown state adds no bits, so a line survives as long as one of its states is known.
        if (m_action == 0 || m_keyCode == 0 || m_stateBits == 0)
            return;
        ParsedBinding binding;
        binding.action = m_action;
        // One pointer state makes the whole binding a pointer binding: "down, move" is 2 | 32 =
        // 34, giving mask 0x20022.
        if (m_stateBits >= kInputActive) {
            binding.mask = kInputClassPointer | m_stateBits;
            binding.pointerCode = static_cast<std::uint16_t>(m_keyCode);
        } else {
            binding.mask = kInputClassButton | m_stateBits;
            binding.buttonCode = m_keyCode;
        }
        m_out.push_back(binding);
    }

    std::vector<ParsedBinding>& m_out;
    int m_field = 0;
    std::string m_name;
    std::uint32_t m_action = 0;
    std::uint32_t m_keyCode = 0;
    std::uint32_t m_stateBits = 0;
};

}  // namespace

std::vector<ParsedBinding> ParseMappingText(const char* text, std::size_t length)
{
    std::vector<ParsedBinding> bindings;
    if (!text)
        return bindings;
    MappingScanner scanner(bindings);
    for (std::size_t i = 0; i < length; ++i)
        scanner.Take(static_cast<unsigned char>(text[i]));
    scanner.Finish();
    return bindings;
}

bool EventMatchesBinding(std::uint32_t mask, std::uint16_t pointerCode, std::uint32_t buttonCode,
                         const InputEvent& event)
{
    const std::uint32_t eventClass = event.type & 0xFFFF0000u;
    const std::uint32_t eventState = event.type & 0xFFFFu;
    // One shared state bit is enough, so a binding for pressed and released fires on either.
    if ((mask & eventClass) == 0 || (mask & eventState) == 0)
        return false;
    if (eventClass == kInputClassButton)
        return event.keyCode == buttonCode;
    if (eventClass == kInputClassPointer) {
        // The mouse axes share bits with touch-axis codes and fire for them too.
        if (pointerCode >= kKeyTouch1)
            return event.pointerCode == pointerCode;
        // 116 & 117 is 116, so a binding on either mouse axis gets the events of both;
        // event.pointerCode tells them apart.
        return (event.pointerCode & pointerCode) != 0;
    }
    return false;
}
