// Reads a feature's 3-D position by id.
#pragma once

class CqvCalibBasicPointAccessor {
public:
    virtual ~CqvCalibBasicPointAccessor() = default;
    // 0 on success; point untouched otherwise.
    virtual int GetPoint(int id, double point[3]) = 0;
};
