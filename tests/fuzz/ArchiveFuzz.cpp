// The data archive: opened as the game opens it, then every entry it lists
// looked up, read whole, and opened as a file that is read, seeked and read
// in pieces.
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystem_Zip.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zip.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The names the archive lists behind the game's "fruit/" prefix.
std::vector<std::string> EntryNames(const std::string& path)
{
    std::vector<std::string> names;
    int error = 0;
    // The file is opened a second time, through libzip itself, just to list its names. If that
    // fails the list is empty and no entry is tried.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The limit counts names kept, not entries seen, and bounds the work one input can cause.
    for (zip_int64_t i = 0; i < count && names.size() < 64; ++i) {
        // The raw flag returns the name's bytes without conversion. The result can be null, so it
        // is tested before the comparison.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name && std::strncmp(name, "fruit/", 6) == 0)
            names.emplace_back(name + 6);
    }
    // The archive was only read, so it is closed by discarding, which writes nothing back.
    zip_discard(archive);
    return names;
}

void ReadAsFile(Brimsel::IFileSystem& archive, const char* name)
{
    std::unique_ptr<Brimsel::IFile> file(archive.Open(name, 0));
    if (!file)
        return;
    const std::uint32_t size = file->GetSize();
    std::uint8_t piece[64];
    while (file->Read(piece, sizeof piece))
        Fuzz::UseBytes(piece, sizeof piece);
    // Goes back to the middle after the loop has read to the end; a byte is read only if the seek
    // succeeds.
    if (file->Seek(Brimsel::IFile::kSeekStart, static_cast<std::int32_t>(size / 2)) && file->Read(piece, 1))
        Fuzz::Use(piece[0]);
    // An offset of -1 from the end aims at the last byte.
    if (file->Seek(Brimsel::IFile::kSeekEnd, -1) && file->Read(piece, 1))
        Fuzz::Use(piece[0]);
    Fuzz::Use(file->GetPosition());
    file->Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("archive.bin", {data, size});
    Brimsel::FileSystem_Zip archive;
    if (!archive.OpenArchive(path.c_str(), Brimsel::ArchivePassword()))
        return 0;
    Fuzz::Use(archive.GetEntryCount());
    for (const std::string& name : EntryNames(path)) {
        // The listing comes from libzip and the lookup from the class under test; a name that the
        // latter does not find is skipped.
        if (!archive.Exists(name.c_str()))
            continue;
        Fuzz::Use(archive.GetSize(name.c_str()));
        std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        bool owns = false;
        if (archive.Read(name.c_str(), bytes, length, owns)) {
            Fuzz::UseBytes(bytes, length);
            // Read reports through owns whether the buffer now belongs to the caller; only then
            // may it be freed here, as an array.
            if (owns)
                delete[] bytes;
        }
        ReadAsFile(archive, name.c_str());
    }
    return 0;
}
