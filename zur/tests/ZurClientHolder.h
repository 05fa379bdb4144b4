// The tests' stand-in for a client's owner of a manager: the one class the
// library lets call its factory.
#pragma once

#include "zur/manager/CPlx.h"

class CPlxMgrHolder {
public:
    static AvZur::CPlxMgr* Create(int clientVersion, AvZur::CPlxFeedback* feedback,
                                  AvZur::CPlxExtStorage* storage = nullptr)
    {
        return AvZur::CPlxMgr::newCPlxMgr(static_cast<AvZur::EVersionZUR>(clientVersion), feedback, storage);
    }
};
