// The engine's debug layer: notifications that have no effect, and the
// text dump of the whole evaluation graph.
#pragma once

#include "calibration/engine/CqvCalibEngine.h"

#include <fstream>

class CqvCalibEngineDebug : public CqvCalibEngine {
public:
    CqvCalibEngineDebug() = default;
    ~CqvCalibEngineDebug() override = default;

    virtual int NotifyDebug(int, int, int, int, int, int, int, int, int) { return 0; }
    virtual int NotifyDebugA(int) { return 0; }
    virtual int NotifyDebugB(int) { return 0; }
    // Shots, then features, each under its header line. 0 written, 1 the
    // file cannot be opened (nothing written). Null is the empty name.
    virtual int DumpText(const char* path);
    virtual int NotifyDebugC(int) { return 0; }
    virtual int NotifyDebugD(int) { return 0; }
    virtual int NotifyDebugE(int) { return 0; }

protected:
    // Never opened.
    std::ofstream m_debugStream;
};
