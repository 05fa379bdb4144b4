// The writer of model resources. Model resources and their encoder come with
// the mesh part of the writer; until then no model resource can be written.
#pragma once

#include "converters/w3d/CIFXWriterQuality.h"

class CIFXWriterModel : public CIFXWriterQuality {
public:
    CIFXWriterModel() : CIFXWriterQuality(0) {}
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override {
        const IFXRESULT r = CheckWrite(object, name);
        return IFXFAILURE(r) ? r : IFX_E_UNSUPPORTED;
    }
};
