// The output settings of the view objects.
#pragma once

#include "zur/records/CRenderOutput.h"

namespace AvZur {

// The view-object output, which also keeps the options text's own output
// type (7 at first; no operation of the interface reaches it).
class CViewObjectOutput : public CRenderOutput {
public:
    explicit CViewObjectOutput(CPlxMgr* manager) : CRenderOutput(manager, 375, 500, 2, 6, PlxFourCC("raw "))
    {
        getRenderSettings()->setURL("file:///C|/ViewObject");
    }

    int GetOwnOutputType() const { return m_ownOutputType; }
    void SetOwnOutputType(int value) { m_ownOutputType = value; }

private:
    int m_ownOutputType = eQTime;
};

} // namespace AvZur
