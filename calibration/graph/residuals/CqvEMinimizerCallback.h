// What a running minimisation tells its owner at every traced iteration.
#pragma once

class CqvEMinimizerCallback {
public:
    // The current parameters and residuals; the minimiser does not use the
    // answer (the owner stops a run through the minimiser's RequestStop).
    virtual bool MinimizerIteration(int parameterCount, const double* parameters, int residualCount,
                                    const double* residuals) = 0;

protected:
    CqvEMinimizerCallback() = default;
    ~CqvEMinimizerCallback() = default;
};
