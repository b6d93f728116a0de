/*
 * Finds the save folder, creates missing folders and switches the working directory.
 * CreateFoldersForFile only cuts off the file name and hands the rest to CreateFolders. Filesystem
 * errors land in an error_code and come back as false.
 */
#include "engine/files/Folders.h"

#include "platform/system/Registry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Brimsel {

bool GetSaveFolderPath(std::string& folder)
{
    std::string dataHome;
    // Relative values are to be ignored, so that saves never land wherever
    // the program happens to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        dataHome = std::string(home) + "/.local/share";
    } else {
        return false;
    }
    while (dataHome.size() > 1 && dataHome.back() == '/')
        dataHome.pop_back();
    folder = dataHome + "/Tarnwell/Zestrel/";
    return true;
}

bool CreateFoldersForFile(const char* path)
{
    if (!path)
        return false;
    const std::string text(path);
    // Either separator may come last in a mixed path.
    const std::size_t cut = text.find_last_of("/\\");
    if (cut == std::string::npos)
        return true;
    // For "a/b\c.xml" the cut is 3 and "a/b" is passed on; for "/x.xml" it is 0, and CreateFolders
    // accepts the empty string.
    return CreateFolders(text.substr(0, cut).c_str());
}

bool CreateFolders(const char* folder)
{
    if (!folder)
        return false;
    std::string text(folder);
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (text.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(text, error);
    // The end state decides, because create_directories also returns false when the folder was
    // already there.
    return std::filesystem::is_directory(text, error);
}

bool EnterInstallFolder(const char* settingsKey, const char* valueName)
{
    std::string folder;
    if (!Platform::GetRegistry().Get(settingsKey, valueName, folder) || folder.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return !error;
}

}  // namespace Brimsel
