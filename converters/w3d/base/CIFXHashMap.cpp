#include "converters/w3d/base/CIFXHashMap.h"

#include <algorithm>
#include <new>

IFXRESULT CIFXHashMap::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_NameMapInterface, static_cast<NameMapInterface*>(this)},
                               {&IID_BaseInterface, static_cast<NameMapInterface*>(this)}});
}

CIFXHashMap::~CIFXHashMap() {
    FreeTable();
}

void CIFXHashMap::FreeTable() {
    for (Entry* head : m_buckets) {
        while (head) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
    m_buckets.clear();
    m_bucketCount = 0;
    m_entryCount = 0;
}

void CIFXHashMap::Grow() {
    constexpr std::uint32_t kMostBuckets = 1u << 26;
    if (m_bucketCount >= kMostBuckets)
        return;
    const std::uint32_t count = std::min(kMostBuckets, 4 * m_bucketCount + 1);
    std::vector<Entry*> buckets, tails;
    try {
        buckets.assign(count, nullptr);
        tails.assign(count, nullptr);
    } catch (const std::bad_alloc&) {
        return; // the longer chains still work
    }
    // Each chain keeps its order, so the latest of equal keys stays first.
    for (Entry* head : m_buckets) {
        while (head) {
            Entry* next = head->next;
            const std::uint32_t b = Bucket(head->key, count);
            head->next = nullptr;
            (tails[b] ? tails[b]->next : buckets[b]) = head;
            tails[b] = head;
            head = next;
        }
    }
    m_buckets = std::move(buckets);
    m_bucketCount = count;
}

std::uint32_t CIFXHashMap::Bucket(const IFXString& key, std::uint32_t n) {
    if (n <= 1 || !key.HasBuffer())
        return 0;
    std::uint32_t h = 0;
    std::uint32_t c = 31415;
    const char* text = key.Raw();
    for (std::uint32_t i = 0; i < key.GetStoredLength(); ++i) {
        h = (static_cast<std::uint8_t>(text[i]) + c * h) % n;
        c = (c * 27183u) % (n - 1);
    }
    return h;
}

IFXRESULT CIFXHashMap::Initialize(std::uint32_t bucketCount) {
    if (bucketCount == 0)
        return IFX_E_INVALID_VALUE;
    FreeTable();
    try {
        m_buckets.assign(bucketCount, nullptr);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    m_bucketCount = bucketCount;
    return IFX_OK;
}

IFXRESULT CIFXHashMap::Add(const IFXString* key, std::uint32_t value) {
    if (!key)
        return IFX_E_INVALID_POINTER;
    if (m_buckets.empty())
        return IFX_E_NOT_INITIALIZED;
    Entry*& head = m_buckets[Bucket(*key, m_bucketCount)];
    Entry* entry = new (std::nothrow) Entry{IFXString(*key), value, head};
    if (!entry || (key->HasBuffer() && !entry->key.HasBuffer())) {
        delete entry;
        return IFX_E_OUT_OF_MEMORY;
    }
    head = entry;
    if (++m_entryCount > 2ull * m_bucketCount)
        Grow();
    return IFX_OK;
}

IFXRESULT CIFXHashMap::Remove(const IFXString* key) {
    if (!key)
        return IFX_E_INVALID_POINTER;
    if (m_buckets.empty())
        return IFX_E_NOT_INITIALIZED;
    Entry** link = &m_buckets[Bucket(*key, m_bucketCount)];
    for (; *link; link = &(*link)->next) {
        if (key->Compare(&(*link)->key) == 1) {
            Entry* gone = *link;
            *link = gone->next;
            delete gone;
            --m_entryCount;
            return IFX_OK;
        }
    }
    return IFX_E_NOT_FOUND;
}

IFXRESULT CIFXHashMap::Find(const IFXString* key, std::uint32_t* value) {
    if (!key)
        return IFX_E_INVALID_POINTER;
    if (m_buckets.empty())
        return IFX_E_NOT_INITIALIZED;
    if (!value)
        return IFX_E_INVALID_POINTER;
    for (Entry* e = m_buckets[Bucket(*key, m_bucketCount)]; e; e = e->next) {
        if (key->Compare(&e->key) == 1) {
            *value = e->value;
            return IFX_OK;
        }
    }
    *value = 0;
    return IFX_E_NOT_FOUND;
}
