#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "zur/streams/CPlxBufferedReader.h"
#include "zur/streams/CPlxBufferedWriter.h"
#include "zur/files/CPlxPointsDataBlock.h"
#include "zur/xml/CPlxXmlBuilder.h"
#include "zur/fuzz/ZurBlockReader.h"
#include "zur/fuzz/ZurXmlEntry.h"
#include "zur/tests/XmlTestSupport.h"
#include "zur/tests/ZurTestSupport.h"

using namespace AvZur;
using zurtest::CStringSink;

namespace {

// Records the size of each write the sink is given.
class CCountingSink final : public CPlxByteSink {
public:
    int Write(const void* bytes, int count) override
    {
        sizes.push_back(count);
        text.append(static_cast<const char*>(bytes), std::size_t(count));
        return count;
    }
    std::vector<int> sizes;
    std::string text;
};

TEST(ZurBufferedWriter, BuffersWholePieces)
{
    const std::string big(5000, 'b');
    CCountingSink sink;
    {
        CPlxBufferedWriter writer(&sink);
        writer.write(big.data(), 2048);
        EXPECT_TRUE(sink.sizes.empty());
        writer.write("c", 1);
        EXPECT_EQ(sink.sizes, std::vector<int>({2048}));
        EXPECT_EQ(writer.Filled(), 1);
        writer.write(big.data(), 9);
        writer.write(big.data(), 5000);
        EXPECT_EQ(sink.sizes, std::vector<int>({2048, 10, 5000}));
        EXPECT_EQ(writer.Filled(), 0);
    }
    EXPECT_EQ(sink.sizes.size(), 3u);
    {
        CPlxBufferedWriter writer(&sink);
        writer.write("tail", 4);
    }
    EXPECT_EQ(sink.sizes.back(), 4);
    EXPECT_EQ(sink.text.size(), 2048u + 10 + 5000 + 4);
}

TEST(ZurBufferedWriter, SectionEndNeverWritten)
{
    const struct {
        std::vector<std::string> writes;
        const char* expected;
    } cases[] = {
        {{"a]]>b"}, "a]] >b"},
        {{"]]", ">"}, "]] >"},
        {{"]", "]", ">"}, "]] >"},
        {{"]]]]>"}, "]]]] >"},
        {{"]>", "]>"}, "]>]>"},
        {{"] ]>"}, "] ]>"},
        {{"]]", "x>"}, "]]x>"},
        {{">>"}, ">>"},
    };
    for (const auto& c : cases) {
        CStringSink sink;
        {
            CPlxBufferedWriter writer(&sink);
            for (const auto& w : c.writes)
                writer.write(w.data(), int(w.size()));
        }
        EXPECT_EQ(sink.text, c.expected);
    }
}

TEST(ZurBufferedReader, SlidesAndStepsBack)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char('a' + i % 26);
    CZurMemoryStream source(bytes);
    CPlxBufferedReader reader(&source);
    std::string got(1500, 0);
    EXPECT_EQ(reader.read(got.data(), 1500), 1500);
    EXPECT_EQ(got, bytes.substr(0, 1500));
    EXPECT_EQ(reader.Cursor(), 988);
    EXPECT_EQ(reader.getPosition(), 1500);
    reader.setPosition(1100);
    std::string again(400, 0);
    EXPECT_EQ(reader.read(again.data(), 400), 400);
    EXPECT_EQ(again, bytes.substr(1100, 400));
    // Outside the window the read fails instead of going on elsewhere.
    EXPECT_THROW(reader.setPosition(100), std::runtime_error);
    EXPECT_THROW(reader.setPosition(1600), std::runtime_error);
    std::string rest(5000, 0);
    EXPECT_EQ(reader.read(rest.data(), 5000), 1500);
    EXPECT_EQ(reader.read(rest.data(), 5000), 0);

    CZurMemoryStream empty("");
    CPlxBufferedReader none(&empty);
    EXPECT_EQ(none.read(rest.data(), 10), 0);
}

// A block whose sink refuses bytes, and one whose content fails.
class CFailingBlock final : public CPlxDataBlock {
public:
    using CPlxDataBlock::CPlxDataBlock;
    bool WriteContent(CPlxTextWriter& writer) override
    {
        writer.writeString("partial");
        throw std::runtime_error("broken");
    }

protected:
    CPlxDataBlock* CloneImpl() override { throw std::bad_alloc(); }
};

TEST(ZurDataBlocks, FailuresBecomeFalse)
{
    CPlxMgr manager;
    manager.PointList()->newZurObject(-1);
    CPlxPointsDataBlock points(&manager);
    CStringSink full;
    EXPECT_TRUE(points.Write(full, 1));
    EXPECT_EQ(full.text, "1 \n0.0 0.0 0.0 \n");
    CStringSink cut(5);
    EXPECT_FALSE(points.Write(cut, 1));

    CFailingBlock failing(&manager);
    CStringSink sink;
    EXPECT_FALSE(failing.Write(sink, 0));
    EXPECT_EQ(sink.text, "partial");
    EXPECT_EQ(failing.Clone(), nullptr);
    EXPECT_THROW(CPlxPointsDataBlock(nullptr), std::exception);

    // The document's write fails with the block.
    CPlxXmlDocument document;
    CPlxXmlElement* e = document.NewElement(document.GetKey("Points"));
    e->NewBlockData(new CFailingBlock(&manager));
    CStringSink out;
    EXPECT_THROW(WriteNode(document, out), std::exception);
    CPlxDataBlock* clone = points.Clone();
    ASSERT_NE(dynamic_cast<CPlxPointsDataBlock*>(clone), nullptr);
    clone->Release();
}

// A name holding "]]>" keeps its section whole: the block writes "]] >".
TEST(ZurDataBlocks, NameWithSectionEndKeepsSectionWhole)
{
    CPlxMgr manager;
    manager.MaterialList()->newZurObject(-1)->setName("odd]]>name");
    CPlxXmlDocument document;
    CPlxXmlElement* root = document.NewElement(document.GetKey("Zur.File"));
    root->NewElement(document.GetKey("Materials"))->NewBlockData(new CPlxMaterialsDataBlock(&manager));
    root->NewElement(document.GetKey("Points"))->NewBlockData(new CPlxPointsDataBlock(&manager));
    const std::string written = zurtest::Written(document);
    EXPECT_NE(written.find("odd]] >name"), std::string::npos);

    CPlxMgr second;
    CZurBlockReader reader(second);
    CPlxXmlBuilder builder(&reader);
    CZurMemoryStream source(written);
    auto built = builder.Build(source);
    ASSERT_EQ(second.MaterialList()->GetCount(), 1);
    EXPECT_STREQ(second.MaterialList()->getZurObject(0)->getName(), "odd]] >name");
    EXPECT_EQ(built->FirstChildElement()->CountChildElements(), 2);
}

EZurTextOutcome RunEntry(const std::string& bytes)
{
    return zurXmlEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(ZurXmlFuzzSeeds, GoldenIsStableAndHostileSeedsRefused)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(zurtest::DataPath("xml-seeds"))) {
        const std::string name = entry.path().filename().string();
        const bool hostile = name.rfind("huge", 0) == 0 || name.rfind("bad-", 0) == 0;
        EXPECT_EQ(RunEntry(zurtest::ReadFile(entry.path().string())),
                  hostile ? EZurTextOutcome::Refused : EZurTextOutcome::Stable)
            << name;
        ++files;
    }
    EXPECT_GE(files, 8);

    // The golden is what the writer makes of the hand-made container.
    CPlxMgr manager;
    CZurBlockReader reader(manager);
    CPlxXmlBuilder builder(&reader);
    CZurMemoryStream source(zurtest::ReadFile(zurtest::DataPath("xml-seeds/container-hand.zur")));
    auto document = builder.Build(source);
    EXPECT_EQ(manager.MaterialList()->GetCount(), 2);
    EXPECT_EQ(manager.PointList()->GetCount(), 3);
    EXPECT_EQ(manager.PolygonList()->GetCount(), 5);
    EXPECT_EQ(manager.LightList()->GetCount(), 3);
    const std::string written = zurtest::Written(*document);
    EXPECT_EQ(written, zurtest::ReadFile(zurtest::DataPath("xml-seeds/container.zur")));
}

TEST(ZurXmlHostile, ContainerCutAtEveryByteFails)
{
    const std::string golden = zurtest::ReadFile(zurtest::DataPath("xml-seeds/container.zur"));
    ASSERT_GT(golden.size(), 1000u);
    // The last byte is the closing line end, which a whole document may lack.
    for (std::size_t cut = 0; cut + 1 < golden.size(); ++cut) {
        CPlxMgr manager;
        CZurBlockReader reader(manager);
        CPlxXmlBuilder builder(&reader);
        CZurMemoryStream source(golden.substr(0, cut));
        std::unique_ptr<CPlxXmlDocument> document;
        EXPECT_THROW(document = builder.Build(source), std::exception) << cut;
        EXPECT_EQ(document, nullptr);
    }
}

} // namespace
