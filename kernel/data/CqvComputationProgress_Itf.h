// What a long computation sees of the progress service: whether to go on,
// work done, the start and the end of a step. The document kernel answers it
// through its progress sub-kernel.
#pragma once

#include <cstdint>

class CqvComputationProgress_Itf {
public:
    virtual ~CqvComputationProgress_Itf() = default;

    virtual bool IsContinuing() = 0;
    virtual void Advance(std::int32_t n) = 0;
    virtual void NextStep(std::int32_t k) = 0;
    virtual void FinishStep() = 0;
};
