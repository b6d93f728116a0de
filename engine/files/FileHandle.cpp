/*
 * Ties one path to the mounted file systems and owns what comes back, either an open file or a
 * buffer with the whole content. Open and ReadAll share the length field, and Close, also run by
 * the destructor, releases both and allows a fresh attempt.
 */
#include "engine/files/FileHandle.h"

#include "engine/files/FileSystemList.h"
#include "engine/files/ScrambleTable.h"

FileHandle::FileHandle(const char* path, int mode) : m_path(path ? path : ""), m_mode(mode) {}

FileHandle::~FileHandle() { Close(); }

bool FileHandle::Open()
{
    if (m_isOpen)
        return true;
    // A file opened for writing may not exist yet, so only reads need it to be there.
    if ((m_mode & 1) == 0 && !FileSystemList::Exists(m_key, m_path.c_str()))
        return false;
    m_file = FileSystemList::Open(m_key, m_path.c_str(), m_mode);
    if (!m_file)
        return false;
    m_isOpen = true;
    m_length = m_file->GetSize();
    return true;
}

bool FileHandle::ReadAll()
{
    if (m_readAttempted)
        return m_readDone;
    m_readAttempted = true;
    if (m_ownsData)
        delete[] m_data;
    // A null pointer asks the file system to allocate the buffer; otherwise it would fill the one
    // passed in.
    m_data = nullptr;
    m_length = 0;
    m_mode = 0;
    m_readDone = FileSystemList::Read(m_key, m_path.c_str(), m_data, m_length, m_ownsData);
    if (m_readDone && IsXmlScrambling() && IsScrambledPath(m_path.c_str()))
        ScrambleBytes(m_data, m_length, 0);
    return m_readDone;
}

void FileHandle::Close()
{
    if (m_ownsData)
        delete[] m_data;
    m_data = nullptr;
    if (m_file) {
        m_file->Close();
        delete m_file;
        m_file = nullptr;
    }
    m_isOpen = false;
    m_length = 0;
    m_readDone = false;
    m_readAttempted = false;
}

bool FileHandle::Exists(const char* path) { return FileSystemList::Exists(0, path); }
