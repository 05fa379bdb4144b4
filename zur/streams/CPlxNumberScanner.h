// Reads numbers straight from a byte source through a window of its own,
// for the large point and polygon blocks.
#pragma once

#include <cstdint>

#include "zur/base/Vector3D.h"

namespace AvZur {

class CPlxByteSource;
class CPlxMgr;

class CPlxNumberScanner {
public:
    CPlxNumberScanner(CPlxMgr* manager, CPlxByteSource* source);
    CPlxNumberScanner(const CPlxNumberScanner&) = delete;
    CPlxNumberScanner& operator=(const CPlxNumberScanner&) = delete;

    // "This is not a number", "This is not a integer" on failure.
    std::int32_t readInt();
    double readDouble();
    void readPoint(Vector3D& point);
    void readPoint(double* xyz);
    // The next byte that is not a blank, tab or line end; -1 at the end.
    int nextSignificantByte();
    CPlxMgr* getManager() const { return m_manager; }

private:
    int next() { return m_position < m_size ? m_window[m_position++] : refill(); }
    int refill();

    CPlxMgr* m_manager;
    CPlxByteSource* m_source;
    unsigned char m_window[1024];
    int m_position = 0;
    int m_size = 0;
    bool m_ended = false;
};

} // namespace AvZur
