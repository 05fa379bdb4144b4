#include "zur/xml/CPlxXmlKeyTable.h"

#include <new>
#include <stdexcept>

#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlKeyTable::CPlxXmlKeyTable()
{
    try {
        m_keys.reserve(64);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Can't allocate key hash table.");
    }
}

const char* CPlxXmlKeyTable::GetKey(const char* name)
{
    if (!name)
        ThrowUnknownFailure();
    const std::string_view view(name);
    auto found = m_keys.find(view);
    if (found != m_keys.end())
        return found->c_str();
    try {
        return m_keys.emplace(view).first->c_str();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Can't grow hash vector.");
    }
}

} // namespace AvZur
