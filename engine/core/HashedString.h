#pragma once

#include <cstdint>

// The engine string. It knows its length (including the terminator), keeps
// texts of up to 31 characters inline and longer ones on the heap, and caches
// its HashNameLower. Maps keyed by it order by length, then hash, then bytes.
class HashedString {
public:
    static constexpr std::uint32_t kInlineBytes = 32;

    HashedString() = default;
    // A null text gives the empty string.
    // Implicit, so that literals can stand where an engine string is expected.
    HashedString(const char* text);
    HashedString(const HashedString& other);
    HashedString(HashedString&& other) noexcept;
    HashedString& operator=(const HashedString& other);
    HashedString& operator=(HashedString&& other) noexcept;
    ~HashedString();

    // The n bytes at text, terminated; a null text gives the empty string.
    void Assign(const char* text, std::uint32_t n);
    // Length, bytes and cached hash.
    void AssignCopy(const HashedString& other);
    // Adds the other's characters behind these; an empty other changes nothing.
    void Append(const HashedString& other);
    static HashedString Concat(const HashedString& a, const HashedString& b);

    // -1, 0 or 1: shorter first, then smaller hash, then bytes as unsigned.
    static int Compare(const HashedString& a, const HashedString& b);
    // True when s holds exactly the n bytes and its hash is the given one.
    static bool Equals(const HashedString& s, const char* bytes, std::uint32_t n, std::uint32_t hash);

    // Sets the length (terminator included), keeping the leading bytes; the
    // caller writes the terminator. Every caller passes slack = newLength - 1.
    void Resize(std::uint32_t newLength, std::uint32_t slack);
    // Frees a heap buffer; the string then has no storage (length 0).
    void Clear();

    // The text; "" when there is no storage.
    const char* GetText() const;
    // Writable bytes for filling after Resize; null when there is no storage.
    char* GetBuffer();
    // Bytes including the terminator; 0 when there is no storage.
    std::uint32_t GetLength() const { return m_length; }
    // Characters, without the terminator.
    std::uint32_t GetSize() const { return m_length == 0 ? 0 : m_length - 1; }
    bool IsEmpty() const { return m_length <= 1; }
    // HashNameLower of the text, computed on first use and kept.
    std::uint32_t GetHash() const;
    bool IsInline() const { return m_length <= kInlineBytes; }
    // Bytes of storage: 32 inline, else the heap buffer's size.
    std::uint32_t GetCapacity() const { return IsInline() ? kInlineBytes : m_storage.heap.capacity; }

    friend bool operator==(const HashedString& a, const HashedString& b) { return Compare(a, b) == 0; }
    friend bool operator<(const HashedString& a, const HashedString& b) { return Compare(a, b) < 0; }

private:
    struct HeapBuffer {
        char* data;
        std::uint32_t capacity;
    };
    union Storage {
        char bytes[kInlineBytes];
        HeapBuffer heap;
    };
    static_assert(sizeof(Storage) == kInlineBytes, "the inline storage is 32 bytes");

    bool PointsInside(const char* text) const;

    std::uint32_t m_length = 0;
    Storage m_storage{};
    mutable std::uint32_t m_hash = 0;
};
