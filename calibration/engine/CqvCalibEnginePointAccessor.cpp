/*
 * Reads a feature position through the engine, or reports it missing when the engine is null.
 */
#include "calibration/engine/CqvCalibEnginePointAccessor.h"

#include "calibration/engine/CqvCalibEngine.h"

int CqvCalibEnginePointAccessor::GetPoint(int id, double point[3]) {
    return m_engine ? m_engine->GetFeaturePoint(id, point) : 1;
}
