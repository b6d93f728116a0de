/*
 * Serves files from a zip archive opened read-only. Opening it builds a table of path hashes
 * sorted for binary search, and every later request starts with a lookup there. Read unpacks an
 * entry into memory, and Open is built on Read, so an opened file is a buffer holding the whole
 * entry. The table belongs to the open archive, and both are dropped together.
 */
#include "engine/files/FileSystem_Zip.h"

#include "engine/core/NameHash.h"
#include "engine/files/ArchivePassword.h"
#include "engine/files/IFile_Zip.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace Brimsel {

FileSystem_Zip::FileSystem_Zip() = default;

FileSystem_Zip::~FileSystem_Zip() { CloseArchive(); }

void FileSystem_Zip::CloseArchive()
{
    if (m_archive)
        zip_discard(m_archive);  // read-only: nothing to write back
    m_archive = nullptr;
    m_entries.clear();
}

bool FileSystem_Zip::OpenArchive() { return OpenArchive("fruit.bin", ArchivePassword()); }

bool FileSystem_Zip::OpenArchive(const char* archivePath, const char* password)
{
    // Lets an instance be opened again: the old archive and its table go first, even if the new
    // one then fails to open.
    CloseArchive();
    int error = 0;
    m_archive = zip_open(archivePath, ZIP_RDONLY, &error);
    if (!m_archive)
        return false;
    // This only stores the password; a wrong one shows when an entry is read.
    if (zip_set_default_password(m_archive, password) != 0) {
        CloseArchive();
        return false;
    }
    BuildEntryTable();
    return true;
}

// Entries that fail a check are left out of the table, so to the lookups they do not exist. Names
// are not kept, only their hashes.
void FileSystem_Zip::BuildEntryTable()
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(m_archive, index, ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        if (i == 0 && m_prefix == name)
            continue;  // the folder entry itself
        // Entries outside the prefix are skipped. The rest are hashed without it: with a prefix of
        // "data/", "data/ui/a.xml" is found as "ui/a.xml".
        if (std::strncmp(name, m_prefix.c_str(), m_prefix.size()) != 0)
            continue;
        zip_stat_t status;
        zip_stat_init(&status);
        // The size is needed later to allocate the buffer and to tell whole reads from partial
        // ones, so an entry without one is of no use.
        if (zip_stat_index(m_archive, index, ZIP_FL_UNCHANGED, &status) != 0 || !(status.valid & ZIP_STAT_SIZE))
            continue;
        if (status.size > kMaxEntrySize)
            continue;
        // The library leaks on every read of an entry under any other
        // method, and the game's archive uses none.
        const bool readable = (status.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
            (status.encryption_method == ZIP_EM_NONE || status.encryption_method == ZIP_EM_TRAD_PKWARE);
        if (!readable)
            continue;
        // The archive index is stored because sorting moves the entries away from their archive
        // order.
        m_entries.push_back({HashPathLower(name + m_prefix.size()), static_cast<std::uint32_t>(status.size),
                             static_cast<std::uint32_t>(index)});
    }
    // Stable, so that of two entries whose paths hash alike the earlier one wins.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
}

// Compares hashes alone. The pointer leads into the table and holds only until the archive is
// closed or reopened.
const FileSystem_Zip::Entry* FileSystem_Zip::Find(const char* path) const
{
    if (!path)
        return nullptr;
    const std::uint32_t hash = HashPathLower(path);
    // Finds the first entry whose hash is not below the wanted one. That may be a larger hash,
    // hence the equality test that follows.
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), hash,
                                        [](const Entry& entry, std::uint32_t value) { return entry.hash < value; });
    if (found == m_entries.end() || found->hash != hash)
        return nullptr;
    return &*found;
}

bool FileSystem_Zip::Exists(const char* path) { return Find(path) != nullptr; }

std::int32_t FileSystem_Zip::GetSize(const char* path)
{
    const Entry* entry = Find(path);
    return entry ? static_cast<std::int32_t>(entry->size) : -1;
}

// Reads exactly length bytes of the entry. For a whole entry one more read
// must find its end: only then has the library checked the entry's CRC,
// which is what catches a wrong password or damaged data.
bool FileSystem_Zip::ReadEntry(const Entry& entry, std::uint8_t* buffer, std::uint32_t length)
{
    zip_file_t* file = zip_fopen_index_encrypted(m_archive, entry.index, ZIP_FL_UNCHANGED, nullptr);
    if (!file)
        return false;
    std::uint32_t total = 0;
    bool failed = false;
    // zip_fread may deliver less than asked, so reading goes on until length is reached. A result
    // of 0 here means that the entry ended too early, and counts as failure just like an error.
    while (total < length) {
        const zip_int64_t got = zip_fread(file, buffer + total, length - total);
        if (got <= 0) {
            failed = true;
            break;
        }
        total += static_cast<std::uint32_t>(got);
    }
    if (!failed && length == entry.size) {
        std::uint8_t extra = 0;
        // Exactly 0 is wanted: 1 means there is more data than the table says, and a negative
        // value is an error such as a failed CRC.
        failed = zip_fread(file, &extra, 1) != 0;
    }
    zip_fclose(file);
    return !failed && total == length;
}

bool FileSystem_Zip::Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData)
{
    const Entry* entry = Find(path);
    if (!entry || !m_archive || entry->size == 0)
        return false;
    const bool allocated = data == nullptr;
    // With a caller's buffer smaller than the entry, only its beginning is read, and ReadEntry
    // then skips the check at the end.
    const std::uint32_t wanted = allocated ? entry->size : std::min(length, entry->size);
    if (wanted == 0)
        return false;
    if (allocated)
        data = new std::uint8_t[entry->size];
    if (!ReadEntry(*entry, data, wanted)) {
        // A caller's buffer is left to the caller, though it may already be partly overwritten.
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

// The mode is ignored, since entries can only be read. Starting from a null pointer makes Read
// allocate a buffer for the whole entry, which passes to the new file object; an empty entry gives
// null.
IFile* FileSystem_Zip::Open(const char* path, int)
{
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    bool ownsData = false;
    if (!Read(path, data, length, ownsData))
        return nullptr;
    return new IFile_Zip(this, data, length);
}

}  // namespace Brimsel
