/*
 * Holds a heap block of floats beside its count; a count below 1 is stored as given and goes with
 * a null block. Copying and resizing build the new block first and free the old one afterwards, so
 * a failed allocation leaves the array unchanged.
 */
#include "zur/base/CPlxFloatArray.h"

#include <algorithm>

namespace AvZur {

CPlxFloatArray::CPlxFloatArray(int count) : m_count(count)
{
    if (count >= 1)
        m_data = new float[static_cast<unsigned>(count)]();
}

// Delegating first makes a valid empty array, so the assignment finds a null block to free.
CPlxFloatArray::CPlxFloatArray(const CPlxFloatArray& other) : CPlxFloatArray(0) { *this = other; }

CPlxFloatArray& CPlxFloatArray::operator=(const CPlxFloatArray& other)
{
    if (this == &other)
        return *this;
    float* data = other.m_count >= 1 ? new float[static_cast<unsigned>(other.m_count)] : nullptr;
    if (data)
        std::copy(other.m_data, other.m_data + other.m_count, data);
    delete[] m_data;
    m_data = data;
    m_count = other.m_count;
    return *this;
}

CPlxFloatArray::~CPlxFloatArray() { delete[] m_data; }

int CPlxFloatArray::getCount() { return m_count; }

void CPlxFloatArray::resize(int count)
{
    if (count == m_count)
        return;
    float* data = count >= 1 ? new float[static_cast<unsigned>(count)]() : nullptr;
    // The smaller count is copied: going from 5 to 3 keeps 3 values, going from 3 to 5 copies 3
    // and leaves two zeros.
    if (data && m_data)
        std::copy(m_data, m_data + std::min(std::max(m_count, 0), count), data);
    delete[] m_data;
    m_data = data;
    m_count = count;
}

float CPlxFloatArray::get(int index)
{
    if (index < 0 || index >= m_count)
        return 0.0f;
    return m_data[index];
}

void CPlxFloatArray::set(int index, float value)
{
    if (index >= 0 && index < m_count)
        m_data[index] = value;
}

void CPlxFloatArray::destroy() { delete this; }

} // namespace AvZur
