#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/HashedString.h"
#include "engine/core/SmartPtr.h"
#include "engine/models/DataReader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimsel {

class Model;

// One node of a model file: a payload read through a cursor, and the child
// nodes that payloads refer to by number. Every read is checked against the
// bytes present: a read past the end yields zeros and marks the node failed,
// and loaders give up on a failed node.
class ResourceLoader {
public:
    class LoaderHelperBase {
    public:
        virtual ~LoaderHelperBase() = default;
    };

    template <class T>
    class LoaderHelper final : public LoaderHelperBase {
    public:
        using Function = Delegate1<SmartPtr<T>, ResourceLoader&>;
        explicit LoaderHelper(const Function& function) : m_function(function) {}
        SmartPtr<T> Load(ResourceLoader& node) const { return m_function.Invoke(node); }

    private:
        Function m_function;
    };

    // Deeper nesting than this is refused.
    static constexpr std::uint32_t kMaxDepth = 32;

    explicit ResourceLoader(HashedString folder = HashedString()) : m_folder(std::move(folder)) {}

    // Reads this node and its children; false for data that end early or nest too deep.
    bool Parse(DataReader& reader, std::uint32_t depth = 0);

    static SmartPtr<Model> LoadFile(const char* path);
    // The same from bytes already in memory, for tools and checks.
    static SmartPtr<Model> LoadBytes(const std::vector<std::uint8_t>& bytes, const HashedString& folder);

    template <class T>
    static std::uint32_t TypeId()
    {
        static const std::uint32_t id = NextDelegateTypeId();
        return id;
    }

    template <class T>
    static void RegisterLoader(const typename LoaderHelper<T>::Function& function)
    {
        StoreLoader(TypeId<T>(), std::make_unique<LoaderHelper<T>>(function));
    }

    // Null when no loader is registered for T or the node is already failed.
    template <class T>
    SmartPtr<T> ReadRecord()
    {
        const std::shared_ptr<LoaderHelperBase> helper = FindLoader(TypeId<T>());
        if (helper == nullptr || m_failed)
            return SmartPtr<T>();
        return static_cast<const LoaderHelper<T>&>(*helper).Load(*this);
    }

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    float ReadF32();
    HashedString ReadString();
    // Copies n bytes into a destination of n bytes; false (and failed, the
    // destination zeroed) when fewer are left.
    bool ReadBytes(void* destination, std::uint64_t n);
    // The child a reference names, its cursor reset; null for none.
    ResourceLoader* ReadReference();

    // True when n more bytes are present.
    bool HasBytes(std::uint64_t n) const { return n <= m_payload.size() - m_cursor; }
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }

    const HashedString& GetFolder() const { return m_folder; }
    std::uint32_t GetCursor() const { return m_cursor; }
    void ResetCursor() { m_cursor = 0; }
    const std::vector<std::uint8_t>& GetPayload() const { return m_payload; }
    const std::vector<ResourceLoader>& GetChildren() const { return m_children; }

private:
    SmartPtr<Model> LoadRoot(DataReader& reader);
    static void StoreLoader(std::uint32_t typeId, std::unique_ptr<LoaderHelperBase> helper);
    static std::shared_ptr<LoaderHelperBase> FindLoader(std::uint32_t typeId);

    std::uint32_t m_cursor = 0;
    HashedString m_folder;
    std::vector<std::uint8_t> m_payload;
    std::vector<ResourceLoader> m_children;
    bool m_failed = false;
};

}  // namespace Brimsel
