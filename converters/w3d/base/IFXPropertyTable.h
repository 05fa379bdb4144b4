// A property table: constant descriptors and, per descriptor, the field of the
// owning object that holds the value. Text fields hold a heap text buffer.
#pragma once

#include "converters/w3d/base/PropertyInterface.h"

#include <memory>

struct IFXPropertyDescriptor {
    const char* name;
    std::uint32_t id;
    std::uint32_t size;
    std::uint32_t type;
};

class IFXPropertyTable {
public:
    IFXPropertyTable(const IFXPropertyDescriptor* descriptors, std::uint32_t count, void* const* fields)
        : m_descriptors(descriptors), m_count(count), m_fields(fields) {}

    // The descriptor index of an id, or -1.
    int Find(std::uint32_t id) const;
    const IFXPropertyDescriptor& At(int index) const { return m_descriptors[index]; }

    IFXRESULT Get(std::uint32_t id, std::uint32_t bufferSize, void* buffer) const;
    IFXRESULT Set(std::uint32_t id, std::uint32_t size, const void* value);
    IFXRESULT GetType(std::uint32_t id, std::uint32_t* type) const;
    IFXRESULT GetIds(const char* const* names, std::uint32_t count, std::uint32_t* ids) const;
    IFXRESULT GetIdAt(std::uint32_t index, std::uint32_t* id) const;
    IFXRESULT GetSize(std::uint32_t id, std::uint32_t* size) const;
    IFXRESULT GetCount(std::uint32_t* count) const;

private:
    const IFXPropertyDescriptor* m_descriptors;
    std::uint32_t m_count;
    void* const* m_fields;
};

// The field of a text property.
using IFXPropertyText = std::unique_ptr<char[]>;
