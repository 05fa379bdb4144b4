/*
 * Checks that an XML document survives a round trip: built from the bytes, written, built again
 * from that text and written again, with the two texts compared. Data blocks met on the way go
 * through CZurBlockReader into the manager, so each build needs a manager of its own. Build gives
 * null and Write gives false where an exception was thrown.
 */
#include "zur/fuzz/ZurXmlEntry.h"

#include <exception>
#include <memory>
#include <string>

#include "zur/streams/CPlxByteSink.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/xml/CPlxXmlBuilder.h"
#include "zur/xml/CPlxXmlDocument.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/fuzz/ZurBlockReader.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

// Takes all bytes of each call and reports the full count, so the writer never meets a short
// write.
class CSink final : public CPlxByteSink {
public:
    int Write(const void* bytes, int count) override
    {
        text.append(static_cast<const char*>(bytes), std::size_t(count));
        return count;
    }
    std::string text;
};

// The document of the bytes, or null when they do not read.
std::unique_ptr<CPlxXmlDocument> Build(CPlxMgr& manager, const std::string& bytes)
{
    CZurMemoryStream source(bytes);
    CZurBlockReader reader(manager);
    CPlxXmlBuilder builder(&reader);
    try {
        return builder.Build(source);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Write(CPlxXmlDocument& document, std::string& text)
{
    CSink sink;
    try {
        WriteNode(document, sink);
    } catch (const std::exception&) {
        return false;
    }
    // Moved out only after the whole document is written.
    text = std::move(sink.text);
    return true;
}

} // namespace

EZurTextOutcome zurXmlEntry(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Declared before the document, and so destroyed after it: the document's data blocks were
    // made with a pointer to this manager.
    CPlxMgr first;
    auto document = Build(first, bytes);
    std::string written;
    // Polygons whose property the file lacks are refused by the writer.
    if (!document || !Write(*document, written))
        return EZurTextOutcome::Refused;
    // Has to be empty, or the second text could show data that the first one lacks.
    CPlxMgr second;
    auto again = Build(second, written);
    std::string rewritten;
    if (!again || !Write(*again, rewritten))
        return EZurTextOutcome::Unreadable;
    return rewritten == written ? EZurTextOutcome::Stable : EZurTextOutcome::Unstable;
}
