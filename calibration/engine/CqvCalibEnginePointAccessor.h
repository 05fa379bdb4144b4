// The feature positions of an engine.
#pragma once

#include "calibration/engine/CqvCalibBasicPointAccessor.h"

class CqvCalibEngine;

class CqvCalibEnginePointAccessor : public CqvCalibBasicPointAccessor {
public:
    explicit CqvCalibEnginePointAccessor(CqvCalibEngine* engine) : m_engine(engine) {}
    int GetPoint(int id, double point[3]) override;

private:
    // Borrowed, not owned: the engine must outlive the calls to GetPoint. Null is allowed and
    // makes every read fail.
    CqvCalibEngine* m_engine;
};
