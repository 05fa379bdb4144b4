/*
 * Reads and writes an object's fields by numeric property id. Find turns the id into an index that
 * serves both the descriptor array and the parallel field array, so the two must keep the same
 * order and length. Fixed-size values are copied as raw bytes, while text lives in a heap buffer
 * that the table measures on reading and replaces on writing. The table owns neither array, so
 * both must outlive it.
 */
#include "converters/w3d/base/IFXPropertyTable.h"

#include <cstring>
#include <new>

int IFXPropertyTable::Find(std::uint32_t id) const {
    for (std::uint32_t i = 0; i < m_count; ++i)
        if (m_descriptors[i].id == id)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Text that was never set counts as length 0 and therefore reads back as an empty string.
std::uint32_t TextLength(const IFXPropertyText& text) {
    return text ? static_cast<std::uint32_t>(std::strlen(text.get())) : 0;
}

} // namespace

IFXRESULT IFXPropertyTable::Get(std::uint32_t id, std::uint32_t bufferSize, void* buffer) const {
    const int i = Find(id);
    if (i < 0)
        return IFX_E_PROPERTY_UNKNOWN;
    const IFXPropertyDescriptor& d = m_descriptors[i];
    if (d.type == kIFXPropertyNone)
        return IFX_E_UNSUPPORTED;
    if (!buffer)
        return IFX_E_INVALID_POINTER;
    if (d.type == kIFXPropertyText) {
        const IFXPropertyText& text = *static_cast<const IFXPropertyText*>(m_fields[i]);
        // The length excludes the terminator, as in GetSize: for "abc" GetSize reports 3, but the
        // buffer passed here needs 4 bytes.
        const std::uint32_t length = TextLength(text);
        // The text and its terminator must fit the caller's buffer.
        if (bufferSize < length + 1)
            return IFX_E_PROPERTY_SIZE;
        if (length)
            std::memcpy(buffer, text.get(), length);
        static_cast<char*>(buffer)[length] = 0;
        return IFX_OK;
    }
    // A larger buffer is accepted on reading, whereas Set wants exactly d.size.
    if (bufferSize < d.size)
        return IFX_E_PROPERTY_SIZE;
    std::memcpy(buffer, m_fields[i], d.size);
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::Set(std::uint32_t id, std::uint32_t size, const void* value) {
    const int i = Find(id);
    if (i < 0)
        return IFX_E_PROPERTY_UNKNOWN;
    const IFXPropertyDescriptor& d = m_descriptors[i];
    if (d.type == kIFXPropertyNone)
        return IFX_E_UNSUPPORTED;
    if (!value)
        return IFX_E_INVALID_POINTER;
    if (d.type == kIFXPropertyText) {
        // The size counts the characters without a terminator, so "abc" comes with 3 and takes 4
        // bytes. The old text is replaced only once the new buffer is filled, so running out of
        // memory leaves it unchanged.
        IFXPropertyText text(new (std::nothrow) char[std::size_t(size) + 1]);
        if (!text)
            return IFX_E_OUT_OF_MEMORY;
        std::memcpy(text.get(), value, size);
        text[size] = 0;
        *static_cast<IFXPropertyText*>(m_fields[i]) = std::move(text);
        return IFX_OK;
    }
    if (size != d.size)
        return IFX_E_PROPERTY_SIZE;
    std::memcpy(m_fields[i], value, d.size);
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::GetType(std::uint32_t id, std::uint32_t* type) const {
    if (!type)
        return IFX_E_INVALID_POINTER;
    const int i = Find(id);
    if (i < 0)
        return IFX_E_PROPERTY_UNKNOWN;
    *type = m_descriptors[i].type;
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::GetIds(const char* const* names, std::uint32_t count, std::uint32_t* ids) const {
    if (!names || !ids || m_count == 0)
        return IFX_E_INVALID_POINTER;
    // An unknown or null name gets id 0 and the call still succeeds, so callers must check each
    // id. If two descriptors share a name, the later one wins.
    for (std::uint32_t k = 0; k < count; ++k) {
        ids[k] = 0;
        for (std::uint32_t i = 0; names[k] && i < m_count; ++i)
            if (std::strcmp(names[k], m_descriptors[i].name) == 0)
                ids[k] = m_descriptors[i].id;
    }
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::GetIdAt(std::uint32_t index, std::uint32_t* id) const {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (index >= m_count)
        return IFX_E_INVALID_VALUE;
    *id = m_descriptors[index].id;
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::GetSize(std::uint32_t id, std::uint32_t* size) const {
    if (!size)
        return IFX_E_INVALID_POINTER;
    const int i = Find(id);
    if (i < 0)
        return IFX_E_PROPERTY_UNKNOWN;
    *size = m_descriptors[i].type == kIFXPropertyText
                ? TextLength(*static_cast<const IFXPropertyText*>(m_fields[i]))
                : m_descriptors[i].size;
    return IFX_OK;
}

IFXRESULT IFXPropertyTable::GetCount(std::uint32_t* count) const {
    if (!count)
        return IFX_E_INVALID_POINTER;
    *count = m_count;
    return IFX_OK;
}
