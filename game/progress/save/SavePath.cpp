/*
 * Joins the save folder and a file name into a path; the save record's own path is worked out once
 * and then reused.
 */
#include "game/progress/save/SavePath.h"

#include "engine/files/Folders.h"

bool BuildSavePath(const char* name, std::string& path)
{
    path.clear();
    std::string folder;
    if (!Brimsel::GetSaveFolderPath(folder))
        return false;
    path = folder + (name ? name : "");
    return true;
}

const std::string& GetSaveFilePath()
{
    static const std::string path = [] {
        std::string built;
        BuildSavePath("VaradoZuziRO.xml", built);
        return built;
    }();
    return path;
}
