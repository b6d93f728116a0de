/*
 * Serves files from a folder on disk. Each request first turns its path into a full one through
 * GetFullPath, and a refused path ends it there. Reads then load the content at once, while Open
 * returns a stream object; modes other than 0 and 1 write to a temporary file beside the target
 * instead of the target itself.
 */
#include "engine/files/FileSystem_Direct.h"

#include "engine/files/DirectPath.h"
#include "engine/files/Folders.h"
#include "engine/files/IFile_Direct.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace Brimsel {

namespace {

// The size of an open stream, left at its start; false past 2 GiB, which no
// 32-bit length can carry.
bool StreamSize(std::FILE* stream, std::uint32_t& size)
{
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(stream);
    // The seek back to the start matters: the callers read from the stream's current position.
    if (end < 0 || end > std::numeric_limits<std::int32_t>::max() || std::fseek(stream, 0, SEEK_SET) != 0)
        return false;
    size = static_cast<std::uint32_t>(end);
    return true;
}

}  // namespace

bool FileSystem_Direct::GetFullPath(const char* path, std::string& fullPath)
{
    return ResolveDirectPath(m_root.empty() ? nullptr : m_root.c_str(), path, fullPath);
}

void FileSystem_Direct::SetRoot(const char* folder, bool readOnly)
{
    // A null folder is stored as an empty root, which GetFullPath turns back into null, meaning
    // the current directory.
    m_root = folder ? folder : "";
    m_readOnly = readOnly;
}

bool FileSystem_Direct::Exists(const char* path)
{
    std::string fullPath;
    struct stat status {};
    return GetFullPath(path, fullPath) && ::stat(fullPath.c_str(), &status) == 0;
}

std::int32_t FileSystem_Direct::GetSize(const char* path)
{
    std::string fullPath;
    struct stat status {};
    if (!GetFullPath(path, fullPath) || ::stat(fullPath.c_str(), &status) != 0)
        return -1;
    // Larger sizes do not fit the signed result, whose -1 already means that there is no size.
    if (status.st_size > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(status.st_size);
}

bool FileSystem_Direct::Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData)
{
    std::string fullPath;
    if (!GetFullPath(path, fullPath))
        return false;
    std::FILE* stream = std::fopen(fullPath.c_str(), "rb");
    if (!stream)
        return false;
    std::uint32_t size = 0;
    // An empty file counts as a failed read, so a data pointer that was null stays null.
    if (!StreamSize(stream, size) || size == 0) {
        std::fclose(stream);
        return false;
    }

    const bool allocated = data == nullptr;
    // A caller's own buffer limits the read: with room for 100 bytes, a file of 40 gives 40 and
    // one of 300 gives the first 100. length then reports the bytes read.
    const std::uint32_t wanted = allocated ? size : std::min(length, size);
    if (allocated)
        data = new std::uint8_t[size];
    const bool complete = std::fread(data, 1, wanted, stream) == wanted;
    std::fclose(stream);
    // Only a buffer allocated here is freed. Setting data back to null lets a later file system
    // allocate its own.
    if (!complete) {
        if (allocated) {
            delete[] data;
            data = nullptr;
        }
        return false;
    }
    length = wanted;
    ownsData = allocated;
    return true;
}

IFile* FileSystem_Direct::Open(const char* path, int mode)
{
    if (mode != 0 && m_readOnly)
        return nullptr;
    std::string fullPath;
    if (!GetFullPath(path, fullPath))
        return nullptr;
    if (mode != 0 && mode != 1)
        return OpenReplacing(fullPath);

    // "r+b" changes an existing file in place: it neither creates the file nor empties it.
    std::FILE* stream = std::fopen(fullPath.c_str(), mode == 0 ? "rb" : "r+b");
    if (!stream)
        return nullptr;
    std::uint32_t size = 0;
    if (!StreamSize(stream, size)) {
        std::fclose(stream);
        return nullptr;
    }
    return new IFile_Direct(this, stream, size);
}

// Leaves the target untouched and hands both paths to the stream object. mkstemp makes the file
// accessible to its owner alone, hence the fchmod to 0644.
IFile* FileSystem_Direct::OpenReplacing(const std::string& fullPath)
{
    std::string tempPath = fullPath + ".tmp-XXXXXX";
    int fd = ::mkstemp(tempPath.data());
    // The first failure may only mean that the folder is missing, so it is created and the attempt
    // repeated once. The template is rebuilt because mkstemp may have altered it.
    if (fd < 0 && CreateFoldersForFile(fullPath.c_str())) {
        tempPath = fullPath + ".tmp-XXXXXX";
        fd = ::mkstemp(tempPath.data());
    }
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, 0644);
    std::FILE* stream = ::fdopen(fd, "w+b");
    if (!stream) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return nullptr;
    }
    return new IFile_Direct(this, stream, 0, tempPath, fullPath);
}

}  // namespace Brimsel
