// The least-squares minimiser over the evaluation graph; here its stop
// request, which the engine uses while a minimisation runs.
#pragma once

class CqvEMinimizer {
public:
    virtual ~CqvEMinimizer() = default;
    // Ends the running minimisation at its last saved point.
    void RequestStop() { m_stop = true; }
    bool IsStopRequested() const { return m_stop; }

protected:
    bool m_stop = false;
};
