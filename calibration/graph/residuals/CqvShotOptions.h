// One entry of the engine's lock table: per camera parameter bit of a shot,
// where its value is kept and how it is constrained.
//
// Bits: 1, 2, 4 optical centre x, y, z; 8, 16, 32 rotation parameters (angles,
// constrained in degrees); 64 focal length; 128 aspect ratio; 256, 512
// principal point x, y; 1024 distortion. Lookups insert a zero entry for an
// absent bit, as the table's maps always have.
#pragma once

#include "calibration/graph/residuals/CqvParameterConstraint.h"
#include "calibration/graph/residuals/CqvShotParameterRecord.h"

#include <map>

class CqvShotOptions {
public:
    static constexpr int kAngleMask = 0x38;
    // The eleven bits in the order HasBoundedParameter tests them.
    static constexpr int kParameterBits[11] = {1, 2, 4, 8, 16, 32, 64, 128, 1024, 256, 512};

    // The default record for a record number below 1, else record n - 1.
    CqvShotParameterRecord& GetParameterRecord(int bit);
    // The parameter's double in its record; an unknown bit gives the first.
    double& GetParameterValue(int bit);
    // Bounds of the parameter's constraint around its value; angles are
    // bounded in degrees and answered in radians.
    void GetParameterBounds(int bit, double& lower, double& upper);
    bool IsParameterFixed(int bit);
    bool IsParameterBounded(int bit);
    bool IsParameterFree(int bit);
    bool HasBoundedParameter();

    std::map<int, int> m_recordNumbers;
    std::map<int, CqvParameterConstraint> m_constraints;
    int m_mask = 0;
    std::map<int, CqvShotParameterRecord> m_records;
    CqvShotParameterRecord m_defaultRecord;
};
