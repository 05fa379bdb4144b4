// A converter descriptor (".qvio"): the XML document whose typed root says what
// a converter program reads or writes.
#pragma once

#include "database/io/CqvioRoot.h"
#include "qvml/xml/CxmlDocument.h"

class CqvioDocument : public CxmlDocument {
public:
    CqvioDocument() = default;
    ~CqvioDocument() override = default;

    // A new root; it becomes the typed root when none is set, and the document
    // root when the document has none.
    CqvioRoot* CreateRoot();
    CqvioRoot* GetRoot() { return m_root; }
    const CqvioRoot* GetRoot() const { return m_root; }

private:
    CqvioRoot* m_root = nullptr;
};
