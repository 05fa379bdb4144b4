/*
 * Turns a class id into a new component by finding its row in a hash table and calling that row's
 * factory. The first call builds the table from IFXGetComponentTable, and later calls reuse it
 * through g_registry. Rows are pointed to and not copied, so the component table has to stay in
 * place as long as lookups happen.
 */
#include "converters/w3d/base/IFXCreateComponent.h"

#include "converters/w3d/components/IFXComponentTable.h"

#include <new>

namespace {

constexpr std::uint32_t kBucketCount = 127;

struct Chain {
    const IFXComponentRow* row = nullptr;
    Chain* next = nullptr;
};

// Built on first use and kept for the life of the process.
struct Registry {
    Chain* buckets = nullptr;
};

Registry* g_registry = nullptr;

// Equal ids always land in the same bucket; words that add up to 256 give bucket 256 % 127 = 2.
std::uint32_t Hash(const IFXGUID& id) {
    std::uint32_t sum = 0;
    for (int k = 0; k < 4; ++k)
        sum += id.Word(k);
    return sum % kBucketCount;
}

void Register(Chain* buckets, const IFXComponentRow* row) {
    Chain* chain = &buckets[Hash(*row->classId)];
    // A bucket's first entry sits in the array itself, and a null row marks it as empty.
    if (!chain->row) {
        chain->row = row;
        return;
    }
    for (;;) {
        if (*chain->row->classId == *row->classId) {
            chain->row = row;
            return;
        }
        if (!chain->next)
            break;
        chain = chain->next;
    }
    chain->next = new (std::nothrow) Chain{row, nullptr};
}

bool BuildRegistry() {
    if (g_registry)
        return true;
    g_registry = new (std::nothrow) Registry();
    if (!g_registry)
        return false;
    g_registry->buckets = new (std::nothrow) Chain[kBucketCount];
    if (!g_registry->buckets)
        return false;
    std::size_t count = 0;
    const IFXComponentRow* rows = IFXGetComponentTable(&count);
    for (std::size_t i = 0; i < count; ++i)
        Register(g_registry->buckets, &rows[i]);
    return true;
}

} // namespace

IFXRESULT IFXCreateComponent(const IFXGUID& classId, const IFXGUID& interfaceId, void** out) {
    if (!BuildRegistry() || !out)
        return IFX_E_INVALID_POINTER;
    // A registry without its bucket array stays in g_registry, so later calls get past
    // BuildRegistry and are stopped here.
    if (!g_registry->buckets)
        return IFX_E_COMPONENT_NOT_REGISTERED;
    for (const Chain* chain = &g_registry->buckets[Hash(classId)]; chain && chain->row; chain = chain->next)
        if (*chain->row->classId == classId)
            return chain->row->factory(interfaceId, out);
    return IFX_E_COMPONENT_NOT_REGISTERED;
}
