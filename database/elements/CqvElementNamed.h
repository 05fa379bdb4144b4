// An element with a name and an id. The id stays kNoElementId until a database
// takes the element; the database also rewrites the name to keep names unique.
#pragma once

#include "database/elements/CqvElement.h"
#include "database/elements/ElementIds.h"
#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvElementNamed : public CqvElement {
public:
    CqvElementNamed() = default;
    CqvElementNamed(const CqvElementNamed&) = default;
    CqvElementNamed& operator=(const CqvElementNamed&) = default;
    ~CqvElementNamed() override;

    const CqvString& GetName() const { return m_name; }
    void SetName(const CqvString& name) { m_name = name; }
    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    // The low bits of the id: the element's number among those of its kind.
    std::int32_t GetCounter() const { return GetElementCounter(m_id); }

private:
    CqvString m_name;
    std::int32_t m_id = kNoElementId;
};
