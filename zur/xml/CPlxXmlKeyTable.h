// The names of a document, each held once: a key is the table's own copy of
// a name, compared by identity and kept as long as the document. The table
// grows with its keys only, so crafted colliding names cost neither time
// nor memory beyond their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace AvZur {

class CPlxXmlKeyTable {
public:
    CPlxXmlKeyTable();
    CPlxXmlKeyTable(const CPlxXmlKeyTable&) = delete;
    CPlxXmlKeyTable& operator=(const CPlxXmlKeyTable&) = delete;

    // The key of the name, made on first use; a null name fails.
    const char* GetKey(const char* name);
    std::size_t KeyCount() const { return m_keys.size(); }
    std::size_t SlotCount() const { return m_keys.bucket_count(); }

private:
    struct Hasher {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // Node-based: a name's copy never moves when the table grows.
    std::unordered_set<std::string, Hasher, std::equal_to<>> m_keys;
};

} // namespace AvZur
