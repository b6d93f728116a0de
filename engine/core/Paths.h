#pragma once

#include "engine/core/HashedString.h"

#include <cstdint>
#include <vector>

// Path helpers of the resource loader. Both "\" and "/" separate segments;
// the paths they build use "\".

// The segments between separators; empty segments are dropped.
std::vector<HashedString> SplitPath(const HashedString& path);
// The first n segments (n clamped to the count) joined by "\".
HashedString JoinPathSegments(const std::vector<HashedString>& segments, std::uint32_t n);
// Drops "." and lets ".." remove the segment before it; a ".." with nothing
// left to remove (or only other "..") is kept.
HashedString NormalisePath(const HashedString& path);
// folder + "\", always.
HashedString AppendPathSeparator(const HashedString& folder);
// NormalisePath(folder + "\" + relative).
HashedString CombinePath(const HashedString& folder, const HashedString& relative);
// Every segment but the last, joined by "\"; "" for a single segment.
HashedString GetDirectoryOfPath(const HashedString& path);
