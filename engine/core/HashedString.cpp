/*
 * Stores text inline or in a heap buffer, and m_length, which counts the terminator, decides which
 * of the two is in use. Assigning, copying and appending go through Resize, which moves the
 * existing bytes and sets the length, and then write the new text themselves. The hash is computed
 * on first request and cached in m_hash, where 0 means not yet known, so code that changes the
 * text must reset it.
 */
#include "engine/core/HashedString.h"

#include "engine/core/NameHash.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {

// Lengths are 32-bit and include the terminator; a text that cannot be
// described is as impossible to hold as one that cannot be allocated.
std::uint32_t LengthFor(std::uint64_t characters)
{
    // The largest accepted count is 0xFFFFFFFE, which gives length 0xFFFFFFFF; one more would wrap
    // to 0.
    if (characters >= 0xFFFFFFFFull)
        throw std::bad_alloc();
    return static_cast<std::uint32_t>(characters + 1);
}

}  // namespace

HashedString::HashedString(const char* text)
{
    const char* source = text ? text : "";
    const std::size_t characters = std::strlen(source);
    Assign(source, LengthFor(characters) - 1);
}

HashedString::HashedString(const HashedString& other) { AssignCopy(other); }

HashedString::HashedString(HashedString&& other) noexcept
    : m_length(other.m_length), m_storage(other.m_storage), m_hash(other.m_hash)
{
    // Length 0 makes the source give up the heap buffer, so its destructor does not delete what
    // this string now owns.
    other.m_length = 0;
    other.m_hash = 0;
}

HashedString& HashedString::operator=(const HashedString& other)
{
    AssignCopy(other);
    return *this;
}

HashedString& HashedString::operator=(HashedString&& other) noexcept
{
    // Without this test a self-move would free the buffer and then take over the dangling pointer.
    if (this != &other) {
        Clear();
        m_length = other.m_length;
        m_storage = other.m_storage;
        m_hash = other.m_hash;
        other.m_length = 0;
        other.m_hash = 0;
    }
    return *this;
}

HashedString::~HashedString() { Clear(); }

void HashedString::Assign(const char* text, std::uint32_t n)
{
    if (!text) {
        text = "";
        n = 0;
    }
    if (n != 0 && PointsInside(text)) {
        // Part of this very string: copy it out before the storage moves.
        const std::string copy(text, n);
        Assign(copy.data(), n);
        return;
    }
    // An empty text gets length 1 for its terminator, unlike the length 0 that Clear leaves.
    const std::uint32_t length = LengthFor(n);
    Resize(length, length - 1);
    char* buffer = GetBuffer();
    if (n != 0)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    // Needed even after Resize, which returns early when the length is unchanged and then leaves
    // the old text's hash in place.
    m_hash = 0;
}

void HashedString::AssignCopy(const HashedString& other)
{
    if (this == &other)
        return;
    if (other.m_length == 0) {
        Clear();
        return;
    }
    Resize(other.m_length, other.m_length - 1);
    // The stored length includes the terminator, so it is copied along with the text.
    std::memcpy(GetBuffer(), other.GetText(), other.m_length);
    // Set after Resize, which may have zeroed it. A known hash is reused, and a 0 is computed
    // later on demand.
    m_hash = other.m_hash;
}

void HashedString::Append(const HashedString& other)
{
    const std::uint32_t added = other.GetSize();
    if (added == 0)
        return;
    // Appending to itself needs a copy, since Resize may free the buffer that the added text is
    // read from.
    if (&other == this) {
        const HashedString copy(other);
        Append(copy);
        return;
    }
    const std::uint32_t kept = GetSize();
    // Added in 64 bits so that LengthFor sees a sum too large for 32 bits instead of a wrapped
    // one.
    const std::uint32_t length = LengthFor(static_cast<std::uint64_t>(kept) + added);
    Resize(length, length - 1);
    char* buffer = GetBuffer();
    std::memcpy(buffer + kept, other.GetText(), added);
    buffer[length - 1] = '\0';
    m_hash = 0;
}

HashedString HashedString::Concat(const HashedString& a, const HashedString& b)
{
    HashedString result;
    result.Assign(a.GetText(), a.GetSize());
    result.Append(b);
    return result;
}

int HashedString::Compare(const HashedString& a, const HashedString& b)
{
    // The order is by length, then hash, then bytes, so it is not alphabetical: "b" sorts before
    // "aa". The cheap tests come first, and bytes are compared only when length and hash agree.
    if (a.m_length != b.m_length)
        return a.m_length < b.m_length ? -1 : 1;
    if (a.m_length == 0)
        return 0;
    const std::uint32_t hashA = a.GetHash();
    const std::uint32_t hashB = b.GetHash();
    if (hashA != hashB)
        return hashA < hashB ? -1 : 1;
    const int bytes = std::memcmp(a.GetText(), b.GetText(), a.m_length - 1);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

bool HashedString::Equals(const HashedString& s, const char* bytes, std::uint32_t n, std::uint32_t hash)
{
    // Widened because n = 0xFFFFFFFF plus 1 would wrap to 0 in 32 bits and match a string of
    // length 0.
    if (static_cast<std::uint64_t>(s.m_length) != static_cast<std::uint64_t>(n) + 1)
        return false;
    // The caller's hash must come from the same function as GetHash, or equal texts will not
    // match.
    if (s.GetHash() != hash)
        return false;
    return n == 0 || (bytes && std::memcmp(s.GetText(), bytes, n) == 0);
}

void HashedString::Resize(std::uint32_t newLength, std::uint32_t slack)
{
    // Keeps the first min(old, new) bytes and leaves any added ones unset, so the caller must
    // write them and the terminator.
    const std::uint32_t oldLength = m_length;
    if (newLength == oldLength)
        return;
    m_hash = 0;
    const bool wasHeap = oldLength > kInlineBytes;
    const bool isHeap = newLength > kInlineBytes;
    if (wasHeap && isHeap) {
        // Keep the buffer unless it is too small or at least twice too big.
        const std::uint32_t capacity = m_storage.heap.capacity;
        // With newLength 40 and slack 39 the limit is 79: a capacity of 79 is kept, one of 80 is
        // replaced by an exact 40.
        if (newLength >= capacity ||
            static_cast<std::uint64_t>(capacity) > static_cast<std::uint64_t>(newLength) + slack) {
            // Allocated before the old buffer is deleted, so if new throws, the string still has
            // its text and length.
            char* replacement = new char[newLength];
            std::memcpy(replacement, m_storage.heap.data, std::min(oldLength, newLength));
            delete[] m_storage.heap.data;
            m_storage.heap = HeapBuffer{replacement, newLength};
        }
    } else if (wasHeap) {
        // The pointer is saved before the inline bytes are written, so the copy and the delete can
        // still use it.
        char* old = m_storage.heap.data;
        std::memcpy(m_storage.bytes, old, newLength);
        delete[] old;
    } else if (isHeap) {
        char* buffer = new char[newLength];
        std::memcpy(buffer, m_storage.bytes, oldLength);
        m_storage.heap = HeapBuffer{buffer, newLength};
    }
    m_length = newLength;
}

void HashedString::Clear()
{
    // Tested before the length is reset, since the length alone tells whether there is a buffer to
    // delete.
    if (m_length > kInlineBytes)
        delete[] m_storage.heap.data;
    m_length = 0;
    m_hash = 0;
}

const char* HashedString::GetText() const
{
    if (m_length == 0)
        return "";
    return m_length > kInlineBytes ? m_storage.heap.data : m_storage.bytes;
}

char* HashedString::GetBuffer()
{
    if (m_length == 0)
        return nullptr;
    return m_length > kInlineBytes ? m_storage.heap.data : m_storage.bytes;
}

std::uint32_t HashedString::GetHash() const
{
    // A text whose hash really is 0 is hashed again on each call, with the same result.
    if (m_hash == 0)
        m_hash = HashNameLower(GetText(), GetSize());
    return m_hash;
}

bool HashedString::PointsInside(const char* text) const
{
    if (m_length == 0)
        return false;
    const char* begin = GetText();
    // The range covers the whole capacity, not just the text, because Resize can free all of it.
    const char* end = begin + GetCapacity();
    // std::less orders pointers into unrelated memory consistently, which the built-in < does not
    // promise.
    const std::less<const char*> before;
    return !before(text, begin) && before(text, end);
}
