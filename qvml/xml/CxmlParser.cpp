/*
 * Turns a file or a memory block into an element tree. Both entry points meet in Run, which resets
 * the state of the last parse, bounds index ranges by the input's size and hands the source to a
 * CxrsParser. Builders report bad values back through the Report methods, whose count decides the
 * result along with the handler's own.
 */
#include "qvml/xml/CxmlParser.h"

#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxrsFileSource.h"
#include "qvml/xml/CxrsParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

bool CxmlParser::Parse(const std::string& path, CxmlDocument* document)
{
    return Run(path, nullptr, 0, false, document);
}

bool CxmlParser::ParseMemory(const char* data, std::size_t size, CxmlDocument* document)
{
    return Run(std::string(), data, size, true, document);
}

bool CxmlParser::Run(const std::string& path, const char* data, std::size_t size, bool fromMemory,
                     CxmlDocument* document)
{
    // Cleared before the null check, so the getters never show results of an earlier parse, even
    // when this one is refused.
    m_document = document;
    m_dataErrors = 0;
    m_firstDataError.clear();
    m_leftOut.clear();
    m_reader = nullptr;
    ResetIndexBudget();
    if (!document)
        return false;
    if (!fromMemory) {
        std::string why;
        std::FILE* probe = CxrsFileSource::OpenRegular(path, why);
        if (!probe) {
            OnFatalError(0, "cannot open the file " + path + ": " + why);
            return false;
        }
        struct stat st;
        // A failed fstat counts as size 0, which still leaves ranges a limit of 256.
        size = ::fstat(::fileno(probe), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
        std::fclose(probe);
    }
    // Every face an index may name is an element of at least four bytes, and
    // the bounded entity expansion repeats text of the input at most a
    // thousand times: a range past that names nothing and is refused before
    // it is expanded, so a short file cannot ask for millions of positions.
    const std::uint64_t reach = std::uint64_t(size) * 256 + 256;
    // 100 bytes give a limit of 25856; from 16777215 bytes on the product no longer fits and
    // UINT32_MAX stands.
    SetIndexLimit(reach < UINT32_MAX ? static_cast<std::uint32_t>(reach) : UINT32_MAX);
    if (!CxrsParser::EnsurePlatform()) {
        OnException("the XML library could not be initialised");
        return false;
    }
    CxrsParser handler(this);
    bool ok;
    if (fromMemory) {
        // Empty input may come with a null pointer, so the source gets a real address with length
        // 0.
        static const XMLByte nothing[] = {0};
        const auto* bytes = size ? reinterpret_cast<const XMLByte*>(data) : nothing;
        // False leaves the bytes with the caller, who must keep them until Run returns.
        xercesc::MemBufInputSource source(bytes, size, "memory", false);
        ok = handler.Run(source);
    } else {
        CxrsFileSource source(path);
        ok = handler.Run(source);
    }
    return ok && m_dataErrors == 0;
}

CxmlElement* CxmlParser::CreateElement(CxmlElement* parsed, CxmlElement* parent)
{
    if (parent) {
        parent->AddChild(parsed);
        return parsed;
    }
    if (m_document && m_document->SetRoot(parsed))
        return parsed;
    return nullptr;
}

bool CxmlParser::CreateTypedElement(const std::string&, const CxmlAttributeList&, CxmlElement*, CxmlElement*&)
{
    return false;
}

void CxmlParser::ReportDataError(const std::string& message)
{
    if (m_dataErrors++ == 0)
        m_firstDataError = message;
    OnError(m_reader ? m_reader->Line() : 0, message);
}

void CxmlParser::ReportNotFinite(const std::string& tag, const std::string& name, const std::string& value)
{
    ReportDataError("the value \"" + value + "\" of \"" + name + "\" in \"" + tag + "\" is not a finite number");
}

void CxmlParser::ReportLeftOut(const std::string& tag, const std::string& name, const std::string& value)
{
    // Leaves m_dataErrors alone, so the parse can still succeed.
    m_leftOut.push_back("the value \"" + value + "\" of \"" + name + "\" in \"" + tag +
                        "\" is not a finite number");
}

void CxmlParser::OnWarning(unsigned int, const std::string&) {}
void CxmlParser::OnError(unsigned int, const std::string&) {}
void CxmlParser::OnFatalError(unsigned int, const std::string&) {}
void CxmlParser::OnException(const std::string&) {}
