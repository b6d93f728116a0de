/*
 * Takes paths apart into segments and rebuilds them with one kind of separator. Normalising,
 * combining and finding the directory all go through SplitPath and JoinPathSegments, so repeated,
 * leading and trailing separators vanish from their results. The work is purely on text; the file
 * system is not consulted.
 */
#include "engine/core/Paths.h"

#include <cstring>
#include <utility>

namespace {

const char* const kSeparator = "\\";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsSegment(const HashedString& segment, const char* text)
{
    const std::size_t size = std::strlen(text);
    return segment.GetSize() == size && std::memcmp(segment.GetText(), text, size) == 0;
}

}  // namespace

std::vector<HashedString> SplitPath(const HashedString& path)
{
    std::vector<HashedString> segments;
    const char* text = path.GetText();
    const std::uint32_t size = path.GetSize();
    std::uint32_t start = 0;
    // The loop runs one step past the last character, so that the end of the text closes the final
    // segment as a separator would.
    for (std::uint32_t i = 0; i <= size; ++i) {
        if (i == size || IsSeparator(text[i])) {
            if (i > start) {
                HashedString segment;
                segment.Assign(text + start, i - start);
                segments.push_back(std::move(segment));
            }
            start = i + 1;
        }
    }
    return segments;
}

HashedString JoinPathSegments(const std::vector<HashedString>& segments, std::uint32_t n)
{
    const std::size_t count = n < segments.size() ? n : segments.size();
    HashedString joined("");
    const HashedString separator(kSeparator);
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            joined.Append(separator);
        joined.Append(segments[i]);
    }
    return joined;
}

HashedString NormalisePath(const HashedString& path)
{
    std::vector<HashedString> kept;
    for (HashedString& segment : SplitPath(path)) {
        if (IsSegment(segment, "."))
            continue;
        // "a/../../b" gives "..\b": the first ".." removes "a", the second finds nothing to remove
        // and stays.
        if (IsSegment(segment, "..") && !kept.empty() && !IsSegment(kept.back(), "..")) {
            kept.pop_back();
            continue;
        }
        kept.push_back(std::move(segment));
    }
    return JoinPathSegments(kept, static_cast<std::uint32_t>(kept.size()));
}

HashedString AppendPathSeparator(const HashedString& folder)
{
    return HashedString::Concat(folder, HashedString(kSeparator));
}

// A relative path that starts with a separator still lands under folder. "a\b" with "..\c" gives
// "a\c".
HashedString CombinePath(const HashedString& folder, const HashedString& relative)
{
    return NormalisePath(HashedString::Concat(AppendPathSeparator(folder), relative));
}

// A trailing separator adds no segment, so "a\b\" gives "a", the same as "a\b". Dots are not
// resolved here.
HashedString GetDirectoryOfPath(const HashedString& path)
{
    const std::vector<HashedString> segments = SplitPath(path);
    const std::uint32_t count = static_cast<std::uint32_t>(segments.size());
    return JoinPathSegments(segments, count == 0 ? 0 : count - 1);
}
