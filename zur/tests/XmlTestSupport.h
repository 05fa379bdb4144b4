// What the XML model tests share: sinks, a block that holds its text, a
// block reader that makes such blocks, and a readable dump of a tree.
#pragma once

#include <string>

#include "zur/streams/CPlxByteSink.h"
#include "zur/streams/CPlxCDataStream.h"
#include "zur/streams/CPlxDataBlock.h"
#include "zur/streams/CPlxDataBlockReader.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/xml/CPlxXmlAttribute.h"
#include "zur/xml/CPlxXmlComment.h"
#include "zur/xml/CPlxXmlData.h"
#include "zur/xml/CPlxXmlDocType.h"
#include "zur/xml/CPlxXmlDocument.h"
#include "zur/xml/CPlxXmlPI.h"
#include "zur/xml/CPlxXmlWriter.h"

namespace zurtest {

// Keeps what it is given; takes at most limit bytes in all.
class CStringSink final : public AvZur::CPlxByteSink {
public:
    explicit CStringSink(std::size_t limit = std::string::npos) : limit(limit) {}
    int Write(const void* bytes, int count) override
    {
        ++calls;
        // The inner minimum keeps the unsigned subtraction from wrapping when the limit is
        // reached. With a limit of 10 and 8 bytes held, a write of 5 takes 2 and returns 2, and
        // the next one returns 0; that short count is how a full sink shows itself.
        const std::size_t n = std::min<std::size_t>(std::size_t(count), limit - std::min(limit, text.size()));
        text.append(static_cast<const char*>(bytes), n);
        return int(n);
    }
    std::string text;
    std::size_t limit;
    int calls = 0;
};

// A block whose content is a fixed text.
class CTextBlock final : public AvZur::CPlxDataBlock {
public:
    CTextBlock(AvZur::CPlxMgr* manager, std::string content) : CPlxDataBlock(manager), content(std::move(content))
    {
    }
    bool WriteContent(AvZur::CPlxTextWriter& writer) override
    {
        // The text goes out as a zero-terminated string, so content after an embedded zero byte
        // would not be written.
        writer.writeString(content.c_str());
        return true;
    }
    std::string content;

protected:
    CPlxDataBlock* CloneImpl() override { return new CTextBlock(GetManager(), content); }
};

// Reads each section whole into a text block.
class CTextBlockReader final : public AvZur::CPlxDataBlockReader {
public:
    explicit CTextBlockReader(AvZur::CPlxMgr* manager) : manager(manager) {}
    bool ReadBlock(AvZur::CPlxXmlElement& element, AvZur::CPlxCDataStream& stream) override
    {
        std::string content;
        char bytes[300];
        // A section longer than the buffer arrives in several pieces. The loop stops at 0 and at a
        // negative count alike, so a failed read looks like the end of the section here.
        for (int n; (n = stream.Read(bytes, sizeof bytes)) > 0;)
            content.append(bytes, std::size_t(n));
        // An empty section still produces a block, with empty content. The reader keeps no pointer
        // to the block once the element has it.
        element.NewBlockData(new CTextBlock(manager, content));
        return true;
    }
    AvZur::CPlxMgr* manager;
};

inline std::string Written(AvZur::CPlxXmlNode& node)
{
    CStringSink sink;
    AvZur::WriteNode(node, sink);
    return sink.text;
}

// One line a node, indented by depth.
inline void Dump(const AvZur::CPlxXmlNode& node, std::string& out, int depth = 0)
{
    using namespace AvZur;
    // The node's accessors are called through a non-const reference; the dump calls getters and
    // changes nothing itself.
    auto& n = const_cast<CPlxXmlNode&>(node);
    out += std::string(std::size_t(depth), ' ');
    if (CPlxXmlElement* e = n.AsElement()) {
        // An element without a name is shown as #doc, which keeps the root of a document apart
        // from named elements.
        out += "E[" + std::string(e->GetName() ? e->GetName() : "#doc") + "]";
        for (CPlxXmlAttribute* a = e->FirstAttribute(); a; a = a->NextAttribute())
            out += " " + std::string(a->GetName()) + "={" + a->GetValue() + "}";
        out += "\n";
        for (CPlxXmlNode* c = e->FirstChild(); c; c = c->NextSibling())
            Dump(*c, out, depth + 1);
    } else if (CPlxXmlData* d = n.AsData()) {
        // The cast is unchecked: a tree may be dumped only if its blocks are CTextBlock objects,
        // such as those CTextBlockReader makes. Another block class would be read as the wrong
        // type.
        if (d->GetBlock())
            out += "B{" + static_cast<CTextBlock*>(d->GetBlock())->content + "}\n";
        else
            out += "T{" + std::string(d->GetText()) + "}\n";
    } else if (CPlxXmlComment* c = n.AsComment()) {
        out += "C{" + std::string(c->GetText()) + "}\n";
    } else if (CPlxXmlPI* p = n.AsPI()) {
        out += "P{" + std::string(p->GetTarget()) + "|" + p->GetData() + "}\n";
    } else if (CPlxXmlDocType* t = n.AsDocType()) {
        // Null prints as null and an empty string as {}, so a dump tells an absent part from an
        // empty one.
        auto part = [](const char* s) { return s ? "{" + std::string(s) + "}" : std::string("null"); };
        out += "D{" + std::string(t->GetName()) + "}" + part(t->GetPublicId()) + part(t->GetSystemId()) +
               part(t->GetSubset()) + "\n";
    }
}

inline std::string Dump(const AvZur::CPlxXmlNode& node)
{
    std::string out;
    Dump(node, out);
    return out;
}

} // namespace zurtest
