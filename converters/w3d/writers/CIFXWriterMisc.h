// The writer of the kinds that have nothing to write. It reports its (empty)
// end at once, so that the write manager's walk of its blocks ends.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

class CIFXWriterMisc : public CIFXQueuedWriter {
public:
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override {
        return CheckWrite(object, name);
    }
    IFXRESULT TakeNextBlock(DataBlockInterface** block) override {
        if (!block)
            return IFX_E_INVALID_POINTER;
        *block = nullptr;
        return IFX_W_WRITER_LAST_BLOCK;
    }
};
