// The writer of model resources: one modifier encoder per resource, whose
// blocks it hands out in turns, so the first refinements of every model come
// before the later ones.
#pragma once

#include "converters/w3d/CIFXWriterQuality.h"

#include <vector>

class ModifierEncoderInterface;

class CIFXWriterModel : public CIFXWriterQuality {
public:
    CIFXWriterModel() : CIFXWriterQuality(0) {}
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
    IFXRESULT TakeNextBlock(DataBlockInterface** block) override;

protected:
    ~CIFXWriterModel() override;

private:
    std::vector<ModifierEncoderInterface*> m_encoders;
    std::size_t m_turn = 0;
};
