/*
 * Parses a whole tree of nodes into memory, then turns it into a model through loaders kept in a
 * registry by type id. LoadFile and LoadBytes differ only in their reader; both go through
 * LoadRoot, which parses first and then calls the Model loader on the root. Loaders pull values
 * from a node's payload in order and reach other nodes through ReadReference. A failed read sets a
 * flag on that node which nothing here clears, so later reads of it fail too. The registry is
 * shared by all loaders and guarded by one mutex.
 */
#include "engine/models/ResourceLoader.h"

#include "engine/core/Paths.h"
#include "engine/files/FileHandle.h"
#include "engine/models/Model.h"
#include "engine/resources/LittleEndian.h"

#include <cstring>
#include <map>
#include <mutex>

namespace Brimsel {
namespace {

// A function-local static is built on first use, so registration also works from another static's
// initialiser.
std::mutex& ResourceLoaderLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::uint32_t, std::shared_ptr<ResourceLoader::LoaderHelperBase>>& Registry()
{
    static std::map<std::uint32_t, std::shared_ptr<ResourceLoader::LoaderHelperBase>> registry;
    return registry;
}

bool ReadWord(DataReader& reader, std::uint32_t& value)
{
    const std::vector<std::uint8_t> bytes = reader.Read(4);
    if (bytes.size() != 4)
        return false;
    value = LittleEndian::ReadU32(bytes.data());
    return true;
}

}  // namespace

void ResourceLoader::StoreLoader(std::uint32_t typeId, std::unique_ptr<LoaderHelperBase> helper)
{
    const std::lock_guard<std::mutex> guard(ResourceLoaderLock());
    // Registering a type again replaces its earlier loader.
    Registry()[typeId] = std::move(helper);
}

// Hands out a shared pointer, so a helper replaced in the registry while it is running stays alive
// until its caller lets go.
std::shared_ptr<ResourceLoader::LoaderHelperBase> ResourceLoader::FindLoader(std::uint32_t typeId)
{
    const std::lock_guard<std::mutex> guard(ResourceLoaderLock());
    auto found = Registry().find(typeId);
    return found != Registry().end() ? found->second : nullptr;
}

bool ResourceLoader::Parse(DataReader& reader, std::uint32_t depth)
{
    std::uint32_t tag = 0;
    std::uint32_t childCount = 0;
    if (depth > kMaxDepth || !ReadWord(reader, tag) || !ReadWord(reader, childCount))
        return false;
    // Each child takes at least its length word and a 16-byte node.
    if (std::uint64_t{childCount} * 20 > reader.Remaining())
        return false;
    // The check above bounds this allocation: 100 bytes left allow at most 5 children.
    m_children.reserve(childCount);
    for (std::uint32_t i = 0; i < childCount; ++i) {
        std::uint32_t length = 0;
        if (!ReadWord(reader, length) || length > reader.Remaining())
            return false;
        const std::vector<std::uint8_t> bytes = reader.Read(length);
        if (bytes.size() != length)
            return false;
        // The child parses its own copy of exactly length bytes, so a wrong count inside it cannot
        // run into its sibling.
        VectorDataReader childReader(bytes);
        m_children.emplace_back(m_folder);
        if (!m_children.back().Parse(childReader, depth + 1))
            return false;
    }
    // These words are not kept, but they must be consumed to reach the payload length behind them.
    std::uint32_t extraCount = 0;
    if (!ReadWord(reader, extraCount) || std::uint64_t{extraCount} * 4 > reader.Remaining())
        return false;
    for (std::uint32_t i = 0; i < extraCount; ++i) {
        std::uint32_t ignored = 0;
        if (!ReadWord(reader, ignored))
            return false;
    }
    std::uint32_t payloadLength = 0;
    if (!ReadWord(reader, payloadLength) || payloadLength > reader.Remaining())
        return false;
    m_payload = reader.Read(payloadLength);
    m_cursor = 0;
    return m_payload.size() == payloadLength;
}

SmartPtr<Model> ResourceLoader::LoadFile(const char* path)
{
    FileHandle file(path);
    if (!file.Open())
        return SmartPtr<Model>();
    ResourceLoader root(GetDirectoryOfPath(HashedString(path)));
    FileDataReader reader(file);
    SmartPtr<Model> model = root.LoadRoot(reader);
    file.Close();
    return model;
}

SmartPtr<Model> ResourceLoader::LoadBytes(const std::vector<std::uint8_t>& bytes, const HashedString& folder)
{
    ResourceLoader root(folder);
    VectorDataReader reader(bytes);
    return root.LoadRoot(reader);
}

SmartPtr<Model> ResourceLoader::LoadRoot(DataReader& reader)
{
    if (!Parse(reader))
        return SmartPtr<Model>();
    SmartPtr<Model> model = ReadRecord<Model>();
    // Only the root's flag is tested here; each child node carries its own.
    return Failed() ? SmartPtr<Model>() : model;
}

bool ResourceLoader::ReadBytes(void* destination, std::uint64_t n)
{
    if (m_failed || !HasBytes(n)) {
        m_failed = true;
        if (n != 0 && destination != nullptr)
            std::memset(destination, 0, static_cast<std::size_t>(n));
        return false;
    }
    // The cursor never passes the payload's end, which keeps the subtraction in HasBytes from
    // wrapping. A failed read leaves the cursor where it was.
    if (n != 0)
        std::memcpy(destination, m_payload.data() + m_cursor, static_cast<std::size_t>(n));
    m_cursor += static_cast<std::uint32_t>(n);
    return true;
}

std::uint8_t ResourceLoader::ReadU8()
{
    std::uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

std::uint16_t ResourceLoader::ReadU16()
{
    std::uint8_t b[2] = {};
    ReadBytes(b, 2);
    return LittleEndian::ReadU16(b);
}

std::uint32_t ResourceLoader::ReadU32()
{
    std::uint8_t b[4] = {};
    ReadBytes(b, 4);
    return LittleEndian::ReadU32(b);
}

float ResourceLoader::ReadF32()
{
    const std::uint32_t bits = ReadU32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A 16-bit length comes before the characters: a 3-character string moves the cursor on by 5.
HashedString ResourceLoader::ReadString()
{
    const std::uint16_t length = ReadU16();
    if (m_failed || !HasBytes(length)) {
        m_failed = true;
        return HashedString();
    }
    HashedString text;
    text.Assign(reinterpret_cast<const char*>(m_payload.data() + m_cursor), length);
    m_cursor += length;
    return text;
}

ResourceLoader* ResourceLoader::ReadReference()
{
    const std::uint32_t reference = ReadU32();
    // References count from 1, so 1 is m_children[0] and 0 means none. A number above the child
    // count also gives null, without marking this node failed.
    if (m_failed || reference == 0 || reference > m_children.size())
        return nullptr;
    ResourceLoader& child = m_children[reference - 1];
    child.ResetCursor();
    return &child;
}

}  // namespace Brimsel
