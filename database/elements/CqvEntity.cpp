#include "database/elements/CqvEntity.h"

#include <stdexcept>

CqvEntity::CqvEntity(const CqvEntity& other)
    : CqvElementNamed(other), m_flags(other.m_flags), m_selected(other.m_selected) {}

CqvEntity& CqvEntity::operator=(const CqvEntity& other) {
    if (this != &other) {
        CqvElementNamed::operator=(other);
        m_flags = other.m_flags;
        m_selected = other.m_selected;
    }
    return *this;
}

CqvEntity::~CqvEntity() {
    for (CqvProperty* property : m_userProperties)
        delete property;
}

void CqvEntity::OnPropertyChanged(std::int32_t) {}

CqvEntity* CqvEntity::Clone() const {
    return nullptr;
}

void CqvEntity::RegisterProperty(std::int32_t, CqvProperty* property) {
    m_propertyTable.push_back(property);
}

CqvProperty* CqvEntity::GetPropertyById(std::int32_t dataId) const {
    const std::int64_t index = static_cast<std::int64_t>(dataId) - kFirstPropertyId;
    if (index < 0 || index >= static_cast<std::int64_t>(m_propertyTable.size()))
        return nullptr;
    return m_propertyTable[static_cast<std::size_t>(index)];
}

void CqvEntity::AddProperty(CqvProperty* property, bool persistent) {
    if (!property)
        return;
    property->SetPersistent(persistent);
    m_userProperties.push_back(property);
}

CqvProperty* CqvEntity::GetProperty(int index) const {
    if (index < 0 || index >= GetPropertyCount())
        return nullptr;
    return m_userProperties[static_cast<std::size_t>(index)];
}

CqvProperty* CqvEntity::FindProperty(const CqvString& name) const {
    const int index = IndexOfProperty(name);
    return index < GetPropertyCount() ? m_userProperties[static_cast<std::size_t>(index)] : nullptr;
}

int CqvEntity::IndexOfProperty(const CqvString& name) const {
    int index = 0;
    for (const CqvProperty* property : m_userProperties) {
        if (property->GetName() == name)
            break;
        ++index;
    }
    return index;
}

void CqvEntity::CheckBit(int bit) {
    if (bit < 0 || bit >= 3)
        throw std::out_of_range("invalid bitset<N> position");
}

void CqvEntity::SetFlag(int bit, bool on) {
    CheckBit(bit);
    m_flags.set(static_cast<std::size_t>(bit), on);
}

bool CqvEntity::TestFlag(int bit) const {
    CheckBit(bit);
    return m_flags.test(static_cast<std::size_t>(bit));
}
