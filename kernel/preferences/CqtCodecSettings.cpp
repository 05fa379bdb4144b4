/*
 * Keeps one owned byte block and its length in step, copying in through Set and lending out
 * through Get.
 */
#include "kernel/preferences/CqtCodecSettings.h"

#include <cstring>

CqtCodecSettings::CqtCodecSettings(const CqtCodecSettings& other) {
    Set(other.m_block.get(), other.m_count);
}

CqtCodecSettings& CqtCodecSettings::operator=(const CqtCodecSettings& other) {
    if (this != &other)
        Set(other.m_block.get(), other.m_count);
    return *this;
}

void CqtCodecSettings::Set(const unsigned char* data, int count) {
    // The old block is freed first, so data must not point into it; assignment skips itself for
    // that reason.
    m_block.reset();
    m_count = 0;
    if (!data || count <= 0)
        return;
    m_block = std::make_unique<unsigned char[]>(static_cast<std::size_t>(count));
    std::memcpy(m_block.get(), data, static_cast<std::size_t>(count));
    m_count = count;
}

void CqtCodecSettings::Get(const unsigned char** data, int* count) const {
    if (data)
        *data = m_block.get();
    if (count)
        *count = m_count;
}
