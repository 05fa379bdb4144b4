// Warnings and progress of the library, implemented by its client.
#pragma once

namespace AvZur {

class CPlxMgr;

class CPlxFeedback {
public:
    // The manager is null for a warning from the manager's creation. The
    // library ignores the result.
    virtual bool warning(CPlxMgr* manager, const char* text) = 0;
    // False asks the library to cancel the running operation.
    virtual bool progress(CPlxMgr* manager, int current, int total) = 0;

protected:
    ~CPlxFeedback() = default;
};

} // namespace AvZur
