/*
 * Maps a game path to a disk path in two stages: the text is split into segments and checked, then
 * the segments are matched one by one against the disk. All refusals happen in the first stage,
 * before any segment is looked up. The matching then carries the path found so far from folder to
 * folder, so each lookup starts from the real spelling of its parent.
 */
#include "engine/files/DirectPath.h"

#include "engine/files/Folders.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace Brimsel {

namespace {

// Splits at either separator, dropping empty and "." segments. False when a
// ".." segment appears.
bool SplitSegments(const std::string& path, std::vector<std::string>& segments)
{
    std::string segment;
    auto finish = [&]() {
        // Only a whole segment counts, so a name such as "a..b" passes.
        if (segment == "..")
            return false;
        if (!segment.empty() && segment != ".")
            segments.push_back(segment);
        segment.clear();
        return true;
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!finish())
                return false;
        } else {
            segment += c;
        }
    }
    // The last segment has no separator behind it and must be finished here, which also catches a
    // trailing "..".
    return finish();
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

// A failed stat for whatever reason, a dangling link included, counts as not existing.
bool PathExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case.
bool FindCaseInsensitive(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return false;
    bool matched = false;
    // When several names differ only in case, the first one the directory lists wins.
    while (const dirent* entry = ::readdir(directory)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            matched = true;
            break;
        }
    }
    ::closedir(directory);
    return matched;
}

bool InsideSaveFolder(const std::vector<std::string>& segments)
{
    std::string saveFolder;
    std::vector<std::string> saveSegments;
    if (!GetSaveFolderPath(saveFolder) || !SplitSegments(saveFolder, saveSegments))
        return false;
    // The path must go deeper than the save folder; the folder itself is refused.
    if (segments.size() <= saveSegments.size())
        return false;
    // Comparing whole segments keeps "/save2/x" out of "/save". Letter case must match here,
    // unlike in the lookup below.
    for (std::size_t i = 0; i < saveSegments.size(); ++i) {
        if (segments[i] != saveSegments[i])
            return false;
    }
    return true;
}

}  // namespace

bool ResolveDirectPath(const char* root, const char* path, std::string& resolved)
{
    if (!path || !*path)
        return false;
    std::vector<std::string> segments;
    if (!SplitSegments(path, segments) || segments.empty())
        return false;

    const bool absolute = path[0] == '/' || path[0] == '\\';
    if (absolute && !InsideSaveFolder(segments))
        return false;

    std::string current = absolute ? "/" : (root && *root ? root : "");
    std::size_t i = 0;
    // With root "data" and "gfx/hero.png" on disk, "Gfx\Hero.PNG" first becomes "data/gfx", then
    // "data/gfx/hero.png". The exact spelling is tried first, so it wins over a name that differs
    // in case.
    for (; i < segments.size(); ++i) {
        std::string candidate = Join(current, segments[i]);
        if (PathExists(candidate)) {
            current = std::move(candidate);
            continue;
        }
        std::string match;
        if (!FindCaseInsensitive(current, segments[i], match))
            break;
        current = Join(current, match);
    }
    // Nothing can exist below a missing segment, so the rest is appended without further lookups.
    for (; i < segments.size(); ++i)
        current = Join(current, segments[i]);
    resolved = std::move(current);
    return true;
}

}  // namespace Brimsel
