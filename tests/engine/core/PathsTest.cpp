/*
 * Checks how paths are normalised, split, joined and combined. Results use backslashes whichever
 * separator came in, and letter case is kept. SplitPath yields the segments that JoinPathSegments
 * puts back together, and CombinePath also resolves dot segments, as NormalisePath does.
 */
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GetSize leaves out the terminator, while GetLength counts it, so an empty path has a length of
// 1.
std::string Text(const HashedString& s) { return std::string(s.GetText(), s.GetSize()); }

TEST(Paths, NormalisePath)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // In the first case two ".." remove b and a, and the third has nothing left to remove, so it
    // stays. "..." and ".a" are ordinary names.
    const Case cases[] = {
        {"a\\b\\..\\..\\..\\c", "..\\c"},
        {"a/./b", "a\\b"},
        {"models/Fruit/../fruit/apple.mmd", "models\\fruit\\apple.mmd"},
        {"/models//Fruit/", "models\\Fruit"},
        {"..\\..\\a", "..\\..\\a"},
        {"a\\..\\..\\b\\.\\c", "..\\b\\c"},
        {"./.", ""},
        {"", ""},
        {"...\\.a", "...\\.a"},
    };
    for (const Case& c : cases) {
        const HashedString normalised = NormalisePath(HashedString(c.path));
        EXPECT_EQ(Text(normalised), c.expected) << c.path;
        EXPECT_EQ(normalised.GetLength(), std::string(c.expected).size() + 1);
    }
}

TEST(Paths, GetDirectoryOfPath)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the last segment is dropped. Dot segments are not resolved, so "a/../b/c.tex" keeps its
    // "..", and "models/" has a single segment and leaves nothing.
    const Case cases[] = {
        {"models/Fruit/Bomb.mmd", "models\\Fruit"},
        {"models\\Fruit/Bomb.mmd", "models\\Fruit"},
        {"Bomb.mmd", ""},
        {"models/", ""},
        {"", ""},
        {"a/../b/c.tex", "a\\..\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(GetDirectoryOfPath(HashedString(c.path))), c.expected) << c.path;
}

TEST(Paths, SplitJoinAppendAndCombine)
{
    const std::vector<HashedString> segments = SplitPath(HashedString("\\textures//fruit\\watermelon.tex/"));
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(Text(segments[0]), "textures");
    EXPECT_EQ(Text(segments[2]), "watermelon.tex");
    EXPECT_TRUE(SplitPath(HashedString("//")).empty());

    // The second argument is the number of leading segments to join. A count beyond the end takes
    // what there is.
    EXPECT_EQ(Text(JoinPathSegments(segments, 2)), "textures\\fruit");
    EXPECT_EQ(Text(JoinPathSegments(segments, 10)), "textures\\fruit\\watermelon.tex");
    EXPECT_EQ(JoinPathSegments(segments, 0).GetLength(), 1u);
    EXPECT_EQ(JoinPathSegments({}, 3).GetLength(), 1u);

    EXPECT_EQ(Text(AppendPathSeparator(HashedString("models"))), "models\\");
    EXPECT_EQ(Text(AppendPathSeparator(HashedString("models\\"))), "models\\\\") << "always appended";

    EXPECT_EQ(Text(CombinePath(HashedString("models\\Fruit"), HashedString("apple.tex"))), "models\\Fruit\\apple.tex");
    EXPECT_EQ(Text(CombinePath(HashedString("models\\Fruit"), HashedString("../shared/./seed.tex"))),
              "models\\shared\\seed.tex");
    // An empty directory must not leave a leading separator.
    EXPECT_EQ(Text(CombinePath(HashedString(""), HashedString("a"))), "a");
}

}  // namespace
