/*
 * Turns a data folder into an install folder by walking its files in sorted order, scrambling the
 * ones whose paths call for it, and sending each to the archive or to a loose copy. BuildPack
 * gathers the packed files, the generated fonts, textures, string tables and models in one
 * ArchiveWriter, and writes "fruit.bin" only after every step has succeeded. Failures travel back
 * as false with a message in the shared error string, and loose files written before a failure
 * stay on disk.
 */
#include "tools/zestrel-assets/PackBuilder.h"

#include "engine/files/ScrambleTable.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/DojoTextureBuilder.h"
#include "tools/zestrel-assets/EffectTextureBuilder.h"
#include "tools/zestrel-assets/FileBytes.h"
#include "tools/zestrel-assets/FontBuilder.h"
#include "tools/zestrel-assets/FruitLooks.h"
#include "tools/zestrel-assets/MenuTextureBuilder.h"
#include "tools/zestrel-assets/ModelBuilder.h"
#include "tools/zestrel-assets/PlayTextureBuilder.h"
#include "tools/zestrel-assets/PowerTextureBuilder.h"
#include "tools/zestrel-assets/ProgressTextureBuilder.h"
#include "tools/zestrel-assets/StringTableBuilder.h"
#include "tools/zestrel-assets/TextureBuilder.h"
#include "tools/zestrel-assets/UiTextureBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kArchiveFolder = "fruit";

// The folder error is ignored because a missing folder also makes the stream fail. Closing before
// the test matters: the last buffered bytes are flushed there, so a full disk still shows up as a
// failure.
bool WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

void ScrambleIfXml(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    if (IsScrambledPath(name.c_str()))
        ScrambleBytes(bytes.data(), bytes.size(), 0);
}

}  // namespace

bool BuildPack(const std::string& dataFolder, const std::string& installFolder, const char* password,
               std::string& error)
{
    std::error_code code;
    std::vector<fs::path> files;
    // The error-code forms end the walk instead of throwing. The code outlives the loop, so a walk
    // that broke off halfway is told apart from one that finished.
    for (fs::recursive_directory_iterator it(dataFolder, code), end; !code && it != end; it.increment(code)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (code) {
        error = "cannot list " + dataFolder + ": " + code.message();
        return false;
    }
    // Directory listing order is unspecified; sorting gives the entries the same order on every
    // run.
    std::sort(files.begin(), files.end());

    ArchiveWriter archive;
    archive.AddFolder(kArchiveFolder + "/");
    for (const fs::path& file : files) {
        // Forward slashes on every platform let the prefix tests below work and give the entry its
        // name: "data/fruit/a.xml" under "data" becomes "fruit/a.xml".
        const std::string name = file.lexically_relative(dataFolder).generic_string();
        // The comparison is with the whole relative path, so a README.md in a subfolder is still
        // packed or copied.
        if (name == "README.md")
            continue;
        if (name.rfind("strings/", 0) == 0 || name.rfind("models/", 0) == 0)
            continue;  // built into the string tables and the models below
        std::vector<std::uint8_t> bytes;
        if (!ReadFileBytes(file, bytes, error))
            return false;
        ScrambleIfXml(name, bytes);
        if (name.rfind(kArchiveFolder + "/", 0) == 0)
            archive.AddFile(name, std::move(bytes));
        else if (!WriteBytes(fs::path(installFolder) / name, bytes, error))
            return false;
    }
    if (!AddBitmapFonts(archive, error))
        return false;
    AddStandInTextures(archive);
    AddControlTextures(archive);
    AddEffectTextures(archive);
    AddProgressTextures(archive);
    AddPowerTextures(archive);
    if (!AddStringTables(archive, dataFolder, error))
        return false;
    // A data folder without fruit models builds a pack without fruit.
    std::vector<FruitLook> looks;
    const fs::path fruitModels = fs::path(dataFolder) / "models" / "fruit.txt";
    // The test for existence comes first, so a missing list leaves looks empty and the play
    // textures are still made. Only a list that exists but cannot be read stops the build.
    if ((fs::exists(fruitModels, code) && !ReadFruitLooks(fruitModels.string(), looks, error)) ||
        !AddPlayTextures(archive, looks, error))
        return false;
    AddStandInModels(archive, looks);
    AddDojoTextures(archive);
    AddMenuTextures(archive);
    // Without any loose file, nothing above has created this folder.
    fs::create_directories(installFolder, code);
    return archive.Write((fs::path(installFolder) / "fruit.bin").string(), password, error);
}

// Scrambles whatever it is given, without the name check that BuildPack applies.
bool ScrambleFile(const std::string& inputPath, const std::string& outputPath, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(inputPath, bytes, error))
        return false;
    ScrambleBytes(bytes.data(), bytes.size(), 0);
    return WriteBytes(outputPath, bytes, error);
}
