// The ZUR converters' feedback: the library's warnings go to standard output,
// progress never cancels.
#pragma once

#include "zur/manager/CPlx.h"

#include <cstdio>

class CSimpleFeedback final : public AvZur::CPlxFeedback {
public:
    virtual ~CSimpleFeedback() = default;
    bool warning(AvZur::CPlxMgr*, const char* text) override
    {
        return std::printf("Warning: %s\n", text ? text : "") >= 0;
    }
    bool progress(AvZur::CPlxMgr*, int, int) override { return true; }
};
