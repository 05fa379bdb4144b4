// The base of every scene-graph object the document keeps: a table of the
// object's own properties addressed by data id, named user properties, three
// flags and the selected state.
#pragma once

#include "database/elements/CqvElementNamed.h"
#include "database/elements/CqvProperty.h"

#include <bitset>
#include <cstdint>
#include <vector>

class CqvEntity : public CqvElementNamed {
public:
    // Data id of the first entry of the property table.
    static constexpr std::int32_t kFirstPropertyId = 15000000;
    // Flag bits.
    static constexpr int kRemovedWhenEmptied = 0;
    static constexpr int kDocumentContent = 1;
    static constexpr int kSetFlag = 2;

    CqvEntity() { m_flags.set(); }
    // Copies the identity (id, name, selected state and flags); the property
    // tables stay empty.
    CqvEntity(const CqvEntity& other);
    CqvEntity& operator=(const CqvEntity& other);
    ~CqvEntity() override;

    virtual void OnPropertyChanged(std::int32_t dataId);
    // A new entity copied from this one, owned by the caller; none here.
    virtual CqvEntity* Clone() const;

    // Appends to the property table; derived classes register in ascending id
    // order from kFirstPropertyId, so that an entry's index is its id minus that.
    void RegisterProperty(std::int32_t dataId, CqvProperty* property);
    CqvProperty* GetPropertyById(std::int32_t dataId) const;

    // User properties: owned by the entity from AddProperty on.
    void AddProperty(CqvProperty* property, bool persistent);
    CqvProperty* GetProperty(int index) const;
    CqvProperty* FindProperty(const CqvString& name) const;
    // The index of the first user property of that name, or their number.
    int IndexOfProperty(const CqvString& name) const;
    int GetPropertyCount() const { return static_cast<int>(m_userProperties.size()); }

    // Bits 0 to 2; any other bit throws std::out_of_range.
    void SetFlag(int bit, bool on);
    bool TestFlag(int bit) const;

    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }

private:
    static void CheckBit(int bit);

    std::vector<CqvProperty*> m_propertyTable;  // members of the derived object
    std::vector<CqvProperty*> m_userProperties; // owned
    std::bitset<3> m_flags;
    bool m_selected = false;
};
