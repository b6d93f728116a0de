#pragma once

#include <cstdint>

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Reads the code point at the cursor and moves the cursor past it. At the
// terminating zero it returns 0 and stays put; malformed bytes give U+FFFD,
// and a byte that breaks a sequence off is left to be read again.
std::uint32_t DecodeUtf8Char(const char*& cursor);

namespace Brimsel {

// A view of NUL-terminated UTF-8 text that it does not own, with the number
// of code points and bytes counted once when the text is set.
class Utf8StringProxy {
public:
    Utf8StringProxy() = default;
    explicit Utf8StringProxy(const char* text) { Parse(text); }
    Utf8StringProxy(const Utf8StringProxy&) = default;
    Utf8StringProxy& operator=(const Utf8StringProxy&) = default;
    virtual ~Utf8StringProxy() = default;

    virtual const char* GetText() const { return m_text; }
    virtual void SetText(const char* text) { Parse(text); }
    virtual void CopyFrom(const Utf8StringProxy& other);

    std::uint32_t GetCodePointCount() const { return m_codePointCount; }
    // Without the terminator.
    std::uint32_t GetByteLength() const { return m_byteLength; }

private:
    // Counts code points the way the iterator decodes them; a sequence cut
    // short by the terminator is not counted.
    void Parse(const char* text);

    const char* m_text = nullptr;
    std::uint32_t m_codePointCount = 0;
    std::uint32_t m_byteLength = 0;
};

}  // namespace Brimsel

// A cursor over UTF-8 text, made without copying it: the current code point,
// where it starts and where the next one starts. Malformed input decodes to
// U+FFFD; the end reads as code point 0 and the cursor stays there.
class Utf8Iterator {
public:
    static constexpr std::uint32_t kReplacement = kReplacementCharacter;

    Utf8Iterator() = default;
    // Positioned on the first code point of text (0 for an empty text).
    explicit Utf8Iterator(const char* text);
    explicit Utf8Iterator(const Brimsel::Utf8StringProxy& text);

    // Moves n code points on (never past the end) and returns the code point
    // now current. An iterator without text returns n.
    std::uint32_t Advance(std::uint32_t n = 1);

    const char* GetCurrent() const { return m_current; }
    const char* GetNext() const { return m_next; }
    std::uint32_t GetCodePoint() const { return m_codePoint; }

private:
    void Start(const char* text, bool hasBytes);

    const char* m_current = nullptr;
    const char* m_next = nullptr;
    std::uint32_t m_codePoint = 0;
};
