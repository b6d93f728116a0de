#pragma once

#include "engine/files/IFileSystem.h"

#include <cstdint>
#include <string>

// One file looked up through the mounted file systems: either opened
// (Open, then the file) or read whole into memory (ReadAll). A handle is
// used for one file and then destroyed.
class FileHandle {
public:
    // Mode 0 reads; bit 0 set opens for writing (7 replaces the file, as a save does).
    explicit FileHandle(const char* path, int mode = 0);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool Open();
    // Reads the whole file once; a later call returns the first result.
    // Scrambled XML comes back in clear.
    bool ReadAll();
    void Close();

    static bool Exists(const char* path);

    // 0 = any file system, else only the one mounted with this key.
    void SetKey(std::uint32_t key) { m_key = key; }
    std::uint32_t GetKey() const { return m_key; }
    const std::string& GetPath() const { return m_path; }
    Brimsel::IFile* GetFile() const { return m_file; }
    const std::uint8_t* GetData() const { return m_data; }
    std::uint32_t GetLength() const { return m_length; }
    bool IsOpen() const { return m_isOpen; }
    int GetMode() const { return m_mode; }

private:
    Brimsel::IFile* m_file = nullptr;
    std::uint32_t m_key = 0;
    std::string m_path;
    std::uint8_t* m_data = nullptr;
    bool m_isOpen = false;
    bool m_readDone = false;
    bool m_readAttempted = false;
    bool m_ownsData = true;
    std::uint32_t m_length = 0;
    int m_mode;
};
