// One XML document: an optional DOCTYPE name and the root element it owns.
#pragma once

#include "qvml/xml/CxmlElement.h"

#include <memory>
#include <string>

class CxmlDocument
{
public:
    CxmlDocument() = default;
    explicit CxmlDocument(std::string docTypeName) : m_docTypeName(std::move(docTypeName)) {}
    CxmlDocument(const CxmlDocument&) = delete;
    CxmlDocument& operator=(const CxmlDocument&) = delete;
    virtual ~CxmlDocument() = default;

    const std::string& GetDocTypeName() const { return m_docTypeName; }
    void SetDocTypeName(const std::string& name) { m_docTypeName = name; }

    CxmlElement* GetRoot() { return m_root.get(); }
    const CxmlElement* GetRoot() const { return m_root.get(); }
    // Takes ownership only when the document has no root yet.
    bool SetRoot(CxmlElement* root);
    CxmlElement* NewRoot(const std::string& tag);

private:
    std::string m_docTypeName;
    std::unique_ptr<CxmlElement> m_root;
};
