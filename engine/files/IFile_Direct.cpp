/*
 * Wraps a stdio stream as an IFile and, for a replacing file, carries out the switch from
 * temporary to target. Writes go to the stream until Commit flushes them to disk, keeps a backup
 * and renames. A non-empty m_replaceTarget means the switch is still pending, and Close then
 * deletes the temporary file. Commit must therefore come before Close or destruction.
 */
#include "engine/files/IFile_Direct.h"

#include "engine/files/ScrambleTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Brimsel {

namespace {

// Makes a rename in the folder survive a power cut.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The old file stays reachable as "<name>.bak". A hard link keeps the
// original in place until the rename, so no moment exists without it.
void KeepBackup(const std::string& target)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(target, error))
        return;
    const std::string backup = target + ".bak";
    // A hard link cannot be created over an existing name, so the previous backup goes first.
    // Where linking fails, the contents are copied instead.
    std::filesystem::remove(backup, error);
    std::filesystem::create_hard_link(target, backup, error);
    if (error)
        std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace

IFile_Direct::IFile_Direct(IFileSystem* owner, std::FILE* stream, std::uint32_t size, std::string tempPath,
                           std::string replaceTarget)
    : m_owner(owner),
      m_stream(stream),
      m_size(size),
      m_tempPath(std::move(tempPath)),
      m_replaceTarget(std::move(replaceTarget))
{}

IFile_Direct::~IFile_Direct() { Close(); }

void IFile_Direct::Close()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
        // Still set only when no Commit succeeded, so the temporary file is dropped and the target
        // keeps its old contents.
        if (!m_replaceTarget.empty())
            ::unlink(m_tempPath.c_str());
        m_replaceTarget.clear();
    }
    m_position = 0;
}

bool IFile_Direct::Read(void* buffer, std::uint32_t length)
{
    if (!m_stream)
        return false;
    const std::size_t got = std::fread(buffer, 1, length, m_stream);
    m_position += length;
    return got == length;
}

bool IFile_Direct::Write(const void* bytes, std::uint32_t length)
{
    if (!m_stream)
        return false;
    const std::size_t put = std::fwrite(bytes, 1, length, m_stream);
    m_position += length;
    if (put != length) {
        // This sticks: later writes may succeed, but Commit refuses a file with a gap in it.
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool IFile_Direct::WriteScrambled(const void* bytes, std::uint32_t length)
{
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    std::vector<std::uint8_t> copy(first, first + length);
    // The position must be taken before Write advances it. At position 300 the first byte uses
    // table entry 45 (300 mod 255).
    ScrambleBytes(copy.data(), copy.size(), GetPosition());
    return Write(copy.data(), length);
}

bool IFile_Direct::Seek(int origin, std::int32_t offset)
{
    if (!m_stream)
        return false;
    // Indexed by SeekOrigin, so the order must match its values 0, 1 and 2.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < kSeekStart || origin > kSeekEnd)
        return false;
    if (std::fseek(m_stream, offset, kWhence[origin]) != 0)
        return false;
    const long position = std::ftell(m_stream);
    if (position < 0)
        return false;
    m_position = static_cast<std::uint32_t>(position);
    return true;
}

bool IFile_Direct::Commit()
{
    if (!m_stream || m_writeFailed)
        return false;
    // fflush empties the stdio buffer into the kernel and fsync forces it to disk. Both precede
    // the rename, or a power cut could leave the target name on incomplete data.
    if (std::fflush(m_stream) != 0 || ::fsync(::fileno(m_stream)) != 0) {
        m_writeFailed = true;
        return false;
    }
    if (m_replaceTarget.empty())
        return true;
    KeepBackup(m_replaceTarget);
    // On failure m_replaceTarget stays set, so Close still removes the temporary file.
    if (std::rename(m_tempPath.c_str(), m_replaceTarget.c_str()) != 0)
        return false;
    SyncFolderOf(m_replaceTarget);
    // The stream now is the target itself; closing it must not remove anything.
    m_replaceTarget.clear();
    return true;
}

}  // namespace Brimsel
