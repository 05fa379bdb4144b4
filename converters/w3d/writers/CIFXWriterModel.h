// The writer of model resources: one modifier encoder per resource, whose
// blocks it hands out in turns, so the first refinements of every model come
// before the later ones.
#pragma once

#include "converters/w3d/writers/CIFXWriterQuality.h"

#include <list>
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
    using Encoders = std::list<ModifierEncoderInterface*>;
    void Leave(Encoders::iterator encoder);

    // Taken in turns as a ring; the turn names the next one (the end: the first).
    Encoders m_encoders;
    Encoders::iterator m_turn = m_encoders.end();
    // Only an encoder just added or just asked for a block can have finished
    // since the last look, so only those are asked.
    std::vector<Encoders::iterator> m_toCheck;
};
