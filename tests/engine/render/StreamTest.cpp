/*
 * Checks how vertex and index streams turn a source's data into device buffers, and when they
 * keep, replace or drop them. Vertex streams fill their buffer when the source is set and again
 * when it raises an event, whereas index streams wait for PrepareIndexBuffer. Tests that need
 * buffers declare a NullDeviceScope first, so that a device is installed before the streams use it
 * and goes away after them.
 */
#include "engine/render/IndexStream.h"
#include "engine/render/VertexStream.h"
#include "platform/gfx/GraphicsDevice.h"
#include "tests/engine/render/NullDeviceScope.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Brimsel;

namespace {

// A source whose size and layout tests change, raising the events as a real
// editable source would.
class ResizableSource final : public IVertexSource {
public:
    // No handler can be attached yet, so the event raised by this first Resize reaches nobody.
    explicit ResizableSource(std::uint32_t size) { Resize(size); }

    void Resize(std::uint32_t size)
    {
        // The fill byte is the low byte of the size, which lets a test recognise whose contents a
        // buffer holds: 600 gives 88 and 400 gives 144.
        bytes.assign(size, static_cast<std::uint8_t>(size & 0xFF));
        DataChanged.Invoke(*this);
    }
    void SetElements(std::vector<VertexElement> newElements)
    {
        elements = std::move(newElements);
        // Raised after the new elements are stored, since handlers read them back through
        // GetElements.
        LayoutChanged.Invoke(*this);
    }

    // Vertices are four bytes, so 100 bytes make 25 vertices and an incomplete last vertex is not
    // counted.
    std::uint32_t GetVertexCount() const override { return static_cast<std::uint32_t>(bytes.size()) / 4; }
    std::uint32_t GetVertexSize() const override { return 4; }
    std::uint32_t GetDataSize() const override { return static_cast<std::uint32_t>(bytes.size()); }
    bool GetByteOrderFlag() const override { return false; }
    // The pointer refers to the vector's own storage and may dangle after the next Resize.
    // ReleaseData has nothing to free for that reason.
    const std::uint8_t* GetData() override { return bytes.data(); }
    void ReleaseData() override {}
    // The destination must have room for GetDataSize() bytes.
    void CopyData(void* destination) override { std::memcpy(destination, bytes.data(), bytes.size()); }
    const std::vector<VertexElement>& GetElements() const override { return elements; }

    std::vector<std::uint8_t> bytes;
    std::vector<VertexElement> elements;
};

// The count and index size are passed on as given, so callers must supply count * size bytes.
SmartPtr<IIndexSource> IndexSource(std::vector<std::uint8_t> bytes, std::uint32_t count, std::uint32_t size,
                                   PrimitiveType type = PrimitiveType::TriangleList)
{
    // The source takes ownership of an array, hence the copy out of the vector.
    auto owned = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(owned.get(), bytes.data(), bytes.size());
    return SmartPtr<IIndexSource>(new IndexSourcePSP(std::move(owned), count, size, type));
}

}  // namespace

TEST(VertexStream, BufferFollowsTheSourceSize)
{
    NullDeviceScope scope;
    SmartPtr<ResizableSource> source(new ResizableSource(1000));
    SmartPtr<VertexStreamBasic> stream(new VertexStreamBasic());
    stream->SetSource(source);
    auto first = stream->GetVertexBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), 1000u);

    struct Step {
        std::uint32_t size;
        bool keepsBuffer;
        std::uint32_t bufferSize;
    };
    // The steps build on each other, starting from a 1000-byte buffer. Sizes 600 and 1000 fit and
    // reuse it; 400 fits too but is so much smaller that the buffer is replaced, and 1200 no
    // longer fits.
    const Step steps[] = {{600, true, 1000}, {1000, true, 1000}, {400, false, 400}, {1200, false, 1200}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.size);
        // Holding the old buffer keeps it alive, so a replacement cannot be created at the same
        // address and pass for it.
        auto before = stream->GetVertexBuffer();
        source->Resize(step.size);
        EXPECT_EQ(stream->GetVertexBuffer() == before, step.keepsBuffer);
        EXPECT_EQ(stream->GetVertexBuffer()->GetSize(), step.bufferSize);
        // Shows that the new contents were written even where the buffer object was kept.
        EXPECT_EQ(stream->GetVertexBuffer()->Data()[0], static_cast<std::uint8_t>(step.size & 0xFF));
    }

    stream->SetSource(nullptr);
    EXPECT_EQ(stream->GetVertexBuffer(), nullptr);
    EXPECT_TRUE(stream->GetDeclElements().empty());
    // A detached stream no longer hears its old source.
    source->Resize(2000);
    EXPECT_EQ(stream->GetVertexBuffer(), nullptr);
}

TEST(VertexStream, ElementsAreMappedAndLayoutChangesReupload)
{
    NullDeviceScope scope;
    SmartPtr<ResizableSource> source(new ResizableSource(64));
    // Assigned directly, without an event, because no stream listens yet; SetSource picks the
    // elements up.
    source->elements = {VertexElement(GetElementNames().position, 3, ComponentType::kFloat32, 0)};
    SmartPtr<VertexStreamBasic> stream(new VertexStreamBasic());
    int layoutEvents = 0;
    struct Counter {
        int* count;
        void On(IVertexStream&) { ++*count; }
    } counter{&layoutEvents};
    // The counter is added before SetSource so that the event from attaching the source is counted
    // as well. The delegate works through the counter's address.
    stream->LayoutChanged.Add(VertexStreamBasic_PC::Handler::Callee<Counter>(&counter, &Counter::On).ToDelegate());
    stream->SetSource(source);
    ASSERT_EQ(stream->GetDeclElements().size(), 1u);
    EXPECT_EQ(stream->GetDeclElements()[0].declType, DeclType::Float3);

    source->SetElements(
        {VertexElement(GetElementNames().normal, 3, ComponentType::kSigned16 | ComponentType::kNormalised, 12)});
    ASSERT_EQ(stream->GetDeclElements().size(), 1u);
    // There is no three-component 16-bit declaration type, so three components widen to four. The
    // offset of 12 is passed through unchanged.
    EXPECT_EQ(stream->GetDeclElements()[0].declType, DeclType::Short4N);
    EXPECT_EQ(stream->GetDeclElements()[0].count, 4u);
    EXPECT_EQ(stream->GetDeclElements()[0].offset, 12u);
    // One event comes from SetSource and one from SetElements.
    EXPECT_EQ(layoutEvents, 2);
}

TEST(VertexStream, WithoutDeviceNoBufferIsMade)
{
    SmartPtr<ResizableSource> source(new ResizableSource(100));
    SmartPtr<VertexStreamBasic> stream(new VertexStreamBasic());
    stream->SetSource(source);
    EXPECT_EQ(stream->GetVertexBuffer(), nullptr);
    // The vertex count comes from the source, 100 / 4 = 25, and does not depend on a buffer.
    EXPECT_EQ(stream->GetVertexCount(), 25u);
}

TEST(IndexStream, PrimitiveCounts)
{
    struct Row {
        PrimitiveType type;
        std::uint32_t n, primitives;
    };
    // Leftover indices are dropped, so 37 in a triangle list still make 12. Strips and fans lose
    // their first vertices, and one index in a triangle strip must give 0 instead of wrapping
    // below zero. A type outside the enumeration counts no primitives.
    const Row rows[] = {
        {PrimitiveType::PointList, 5, 5},      {PrimitiveType::LineList, 5, 2},
        {PrimitiveType::LineStrip, 0, 0},      {PrimitiveType::LineStrip, 4, 3},
        {PrimitiveType::TriangleList, 36, 12}, {PrimitiveType::TriangleList, 37, 12},
        {PrimitiveType::TriangleStrip, 1, 0},  {PrimitiveType::TriangleStrip, 6, 4},
        {PrimitiveType::TriangleFan, 5, 3},    {static_cast<PrimitiveType>(9), 9, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PrimitiveCountOf(row.type, row.n), row.primitives) << static_cast<int>(row.type) << " " << row.n;
    EXPECT_EQ(ToD3DPrimitiveType(PrimitiveType::TriangleFan), Platform::PrimitiveType::TriangleFan);
    EXPECT_EQ(ToD3DPrimitiveType(static_cast<PrimitiveType>(9)), Platform::PrimitiveType::PointList);
}

TEST(IndexStream, BuffersOfTwoAndFourByteIndices)
{
    NullDeviceScope scope;
    SmartPtr<IndexStreamBasic> shorts(new IndexStreamBasic());
    // The bytes spell the indices 1, 2 and 3 with the low byte first.
    shorts->SetSource(IndexSource({1, 0, 2, 0, 3, 0}, 3, 2));
    SmartPtr<IndexStreamBasic> words(new IndexStreamBasic());
    words->SetSource(IndexSource({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 3, 4));
    EXPECT_EQ(shorts->GetIndexBuffer(), nullptr);  // made at the first draw

    shorts->PrepareIndexBuffer();
    words->PrepareIndexBuffer();
    ASSERT_NE(shorts->GetIndexBuffer(), nullptr);
    ASSERT_NE(words->GetIndexBuffer(), nullptr);
    EXPECT_EQ(shorts->GetIndexBuffer()->GetFormat(), Platform::IndexFormat::Index16);
    EXPECT_EQ(shorts->GetIndexBuffer()->GetSize(), 6u);
    EXPECT_EQ(words->GetIndexBuffer()->GetFormat(), Platform::IndexFormat::Index32);
    EXPECT_EQ(words->GetIndexBuffer()->GetSize(), 12u);
    // Byte 8 is the low byte of the third 32-bit index, which holds 3.
    EXPECT_EQ(words->GetIndexBuffer()->Data()[8], 3);
    EXPECT_EQ(GetPrimitiveCount(*shorts), 1u);
}

TEST(IndexStream, DataChangedRebuildsAtTheNextDraw)
{
    NullDeviceScope scope;
    SmartPtr<IIndexSource> source = IndexSource({1, 0, 2, 0, 3, 0}, 3, 2);
    SmartPtr<IndexStreamBasic> stream(new IndexStreamBasic());
    stream->SetSource(source);
    stream->PrepareIndexBuffer();
    auto first = stream->GetIndexBuffer();
    ASSERT_NE(first, nullptr);
    // The event only drops the buffer; it stays null until the next PrepareIndexBuffer.
    source->DataChanged.Invoke(*source);
    EXPECT_EQ(stream->GetIndexBuffer(), nullptr);
    stream->PrepareIndexBuffer();
    EXPECT_NE(stream->GetIndexBuffer(), nullptr);
    // This comparison is meaningful because first still owns the old buffer, so its address cannot
    // be reused.
    EXPECT_NE(stream->GetIndexBuffer(), first);
}

TEST(IndexStream, OddSizedIndicesAreWidened)
{
    NullDeviceScope scope;
    // Three-byte indices widen to 32 bits; the clear flag reads the first byte as the high one.
    SmartPtr<IndexStreamBasic> stream(new IndexStreamBasic());
    stream->SetSource(IndexSource({0x00, 0x01, 0x02, 0x00, 0x00, 0x07}, 2, 3));
    stream->PrepareIndexBuffer();
    ASSERT_NE(stream->GetIndexBuffer(), nullptr);
    std::uint32_t values[2];
    // Copies two widened indices of four bytes, although the source supplied only six bytes.
    std::memcpy(values, stream->GetIndexBuffer()->Data(), 8);
    EXPECT_EQ(values[0], 0x000102u);
    EXPECT_EQ(values[1], 0x000007u);
}

TEST(IndexStream, EmptyStreamCarriesOnlyItsType)
{
    // Needs neither a source nor a device: with no indices the triangle list has no primitives and
    // no buffer.
    IndexStreamEmpty stream(PrimitiveType::TriangleList);
    EXPECT_EQ(stream.GetIndexCount(), 0u);
    EXPECT_EQ(stream.GetIndexSize(), 0u);
    EXPECT_EQ(GetPrimitiveCount(stream), 0u);
    EXPECT_EQ(stream.GetIndexBuffer(), nullptr);
}
