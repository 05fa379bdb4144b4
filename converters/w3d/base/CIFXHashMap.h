// Names mapped to 32-bit values in hashed buckets; a palette finds an entry's
// id by its name through one.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/NameMapInterface.h"

#include <vector>

class CIFXHashMap : public IFXComponentT<NameMapInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Initialize(std::uint32_t bucketCount) override;
    IFXRESULT Add(const IFXString* key, std::uint32_t value) override;
    IFXRESULT Remove(const IFXString* key) override;
    IFXRESULT Find(const IFXString* key, std::uint32_t* value) override;

    static std::uint32_t Bucket(const IFXString& key, std::uint32_t bucketCount);

protected:
    ~CIFXHashMap() override;

private:
    struct Entry {
        IFXString key;
        std::uint32_t value;
        Entry* next;
    };
    void FreeTable();
    // More buckets once the chains grow long, so that a palette that grows far
    // past the size it was set up for still finds names at once.
    void Grow();

    std::uint32_t m_bucketCount = 0;
    std::uint64_t m_entryCount = 0;
    std::vector<Entry*> m_buckets;
};
