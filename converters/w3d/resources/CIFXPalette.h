// A numbered table of named entries: entry 0 is the default, the others are
// handed out from a free list and found by their lower-cased names.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/PaletteInterface.h"

class NameMapInterface;

inline constexpr IFXGUID IID_PaletteInterfaceAlias = {
    0x1A983AC1, 0x0A8B, 0x11D4, {0xA1, 0x1E, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

class CIFXPalette : public IFXComponentT<PaletteInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT Setup(std::uint32_t capacity, std::uint32_t growthStep) override;
    IFXRESULT Add(const IFXString* name, std::uint32_t* id) override;
    IFXRESULT AddText(const char* name, std::uint32_t* id) override;
    IFXRESULT Find(const IFXString* name, std::uint32_t* id) override;
    IFXRESULT FindText(const char* name, std::uint32_t* id) override;
    IFXRESULT FindResource(BaseInterface* component, std::uint32_t* id) override;
    IFXRESULT GetName(std::uint32_t id, IFXString* name) override;
    IFXRESULT GetNameText(std::uint32_t id, char* buffer, std::uint32_t* length) override;
    IFXRESULT GetCount(std::uint32_t* count) override;
    IFXRESULT RemoveByName(const IFXString* name) override;
    IFXRESULT RemoveByNameText(const char* name) override;
    IFXRESULT Remove(std::uint32_t id) override;
    IFXRESULT GetResourceInterface(std::uint32_t id, const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetResource(std::uint32_t id, BaseInterface** component) override;
    IFXRESULT SetResource(std::uint32_t id, BaseInterface* component) override;
    IFXRESULT Compact(std::uint32_t** idMap) override;
    IFXRESULT SetDefaultName(const IFXString* name) override;
    IFXRESULT SetDefaultNameText(const char* name, std::uint32_t* id) override;
    IFXRESULT SetDefaultResource(BaseInterface* component) override;
    IFXRESULT RemoveDefault() override;
    IFXRESULT First(std::uint32_t* id) override;
    IFXRESULT Last(std::uint32_t* id) override;
    IFXRESULT Next(std::uint32_t* id) override;
    IFXRESULT Previous(std::uint32_t* id) override;
    IFXRESULT BeginRenaming() override;
    IFXRESULT EndRenaming() override;
    IFXRESULT IsRenaming(std::uint32_t* renaming) override;

protected:
    ~CIFXPalette() override;

private:
    struct Entry {
        IFXString* name = nullptr;
        BaseInterface* resource = nullptr;
        std::uint32_t useCount = 0;
        std::uint32_t nextFree = 0;
    };

    static void InitEntries(Entry* entries, std::uint32_t from, std::uint32_t to);
    void FreeEntries(Entry* entries, std::uint32_t count);
    bool Grow();
    IFXRESULT IndexName(const IFXString& name, std::uint32_t id);
    void UnindexName(const IFXString& name);
    bool InUse(std::uint32_t id) const { return id <= m_capacity && m_entries[id].name; }
    // Every change of an entry's resource goes through here, so the index of
    // ids by resource stays true. Throws std::bad_alloc, the entry unchanged.
    void PlaceResource(std::uint32_t id, BaseInterface* component);

    NameMapInterface* m_nameIndex = nullptr;
    std::uint32_t m_freeHead = 0;
    std::uint32_t m_growthStep = 0;
    std::uint32_t m_usedCount = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_renaming = 0;
    std::uint32_t m_defaultEdit = 0;
    std::uint32_t m_renameCounter = 0;
    std::unordered_map<std::string, std::uint32_t> m_nextCopy; // lower-case name to its next copy number
    // The ids holding each resource, so finding one does not walk the palette.
    std::unordered_map<BaseInterface*, std::set<std::uint32_t>> m_byResource;
    Entry* m_entries = nullptr;
};
