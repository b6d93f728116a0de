/*
 * Collects folders and files in memory, then writes them with libzip as one archive whose files
 * are encrypted with the given password. Write builds the archive under a temporary name beside
 * the target and renames it only when complete, so a failed run leaves an existing target as it
 * was. It changes no entries, so it can be called again.
 */
#include "tools/zestrel-assets/ArchiveWriter.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>

namespace {

// Copies the text, which belongs to the archive handle, so it must be called before zip_discard.
std::string LibraryError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

void ArchiveWriter::AddFolder(const std::string& name) { m_entries.push_back({name, true, {}}); }

void ArchiveWriter::AddFile(const std::string& name, std::vector<std::uint8_t> bytes)
{
    m_entries.push_back({name, false, std::move(bytes)});
}

bool ArchiveWriter::Write(const std::string& path, const char* password, std::string& error) const
{
    const std::string temp = path + ".tmp";
    std::remove(temp.c_str());
    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = "cannot create " + temp;
        return false;
    }
    for (const Entry& entry : m_entries) {
        // Stays negative when the source cannot be made, so that case ends in the shared failure
        // branch below.
        zip_int64_t index = -1;
        if (entry.folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The entry's bytes outlive the archive handle, so the source borrows them.
            zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            if (source) {
                index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
                // zip_file_add takes over the source only when it succeeds; after a failure it is
                // still ours to free.
                if (index < 0)
                    zip_source_free(source);
            }
            // Entry times stay the library's: with a time set by hand, libzip 1.7.3
            // writes a password check byte that other readers refuse.
            if (index >= 0 &&
                zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, password) != 0)
                index = -1;
        }
        if (index < 0) {
            error = "cannot add " + entry.name + ": " + LibraryError(archive);
            zip_discard(archive);
            std::remove(temp.c_str());
            return false;
        }
    }
    // libzip reads the borrowed bytes and writes the file only here. When closing fails the handle
    // stays open, hence the discard.
    if (zip_close(archive) != 0) {
        error = "cannot write " + temp + ": " + LibraryError(archive);
        zip_discard(archive);
        std::remove(temp.c_str());
        return false;
    }
    std::error_code renameError;
    // The temporary file lies in the target's own folder, so the rename need not cross file
    // systems.
    std::filesystem::rename(temp, path, renameError);
    if (renameError) {
        error = "cannot replace " + path + ": " + renameError.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
