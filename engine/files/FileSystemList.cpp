/*
 * Holds the mounted file systems and sends each request along them until one succeeds. Mount keeps
 * the list sorted by priority, so the lookups need only walk it from the front, and a failure in
 * one file system passes the request on to the next.
 */
#include "engine/files/FileSystemList.h"

#include <algorithm>

namespace {

bool Matches(const Brimsel::IFileSystem& fs, std::uint32_t key) { return key == 0 || fs.GetKey() == key; }

}  // namespace

FileSystemList& FileSystemList::Instance()
{
    static FileSystemList list;
    return list;
}

void FileSystemList::Mount(Brimsel::IFileSystem* fs, std::int32_t priority, std::uint32_t key)
{
    if (!fs)
        return;
    fs->SetKey(key);
    fs->SetPriority(priority);
    auto& systems = Instance().m_systems;
    // Stops at the first strictly lower priority: with 10, 5, 5 mounted, a new 7 goes in before
    // both fives, and a new 5 goes last.
    const auto before = std::find_if(systems.begin(), systems.end(),
                                     [priority](const auto& mounted) { return mounted->GetPriority() < priority; });
    systems.emplace(before, fs);
}

// Destroys the file systems too, as the list owns them.
void FileSystemList::UnmountAll() { Instance().m_systems.clear(); }

bool FileSystemList::Exists(std::uint32_t key, const char* path)
{
    for (const auto& fs : Instance().m_systems) {
        if (Matches(*fs, key) && fs->Exists(path))
            return true;
    }
    return false;
}

std::int32_t FileSystemList::GetSize(std::uint32_t key, const char* path)
{
    for (const auto& fs : Instance().m_systems) {
        if (!Matches(*fs, key))
            continue;
        // A size of 0 is an answer; only a negative one moves on to the next file system.
        if (const std::int32_t size = fs->GetSize(path); size >= 0)
            return size;
    }
    return -1;
}

bool FileSystemList::Read(std::uint32_t key, const char* path, std::uint8_t*& data, std::uint32_t& length,
                          bool& ownsData)
{
    for (const auto& fs : Instance().m_systems) {
        // An earlier file system that fails must leave data as it was, since the next one takes a
        // null pointer as the request to allocate.
        if (Matches(*fs, key) && fs->Read(path, data, length, ownsData))
            return true;
    }
    return false;
}

Brimsel::IFile* FileSystemList::Open(std::uint32_t key, const char* path, int mode)
{
    for (const auto& fs : Instance().m_systems) {
        if (!Matches(*fs, key))
            continue;
        if (Brimsel::IFile* file = fs->Open(path, mode))
            return file;
    }
    return nullptr;
}
