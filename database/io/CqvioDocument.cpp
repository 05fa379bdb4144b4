#include "database/io/CqvioDocument.h"

CqvioRoot* CqvioDocument::CreateRoot() {
    auto* root = new CqvioRoot;
    if (!SetRoot(root)) {
        // Nothing would own it: the document has a root already.
        delete root;
        return nullptr;
    }
    if (!m_root)
        m_root = root;
    return root;
}
