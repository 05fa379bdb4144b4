#include "converters/w3d/writers/CIFXWriterMaterial.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"

IFXRESULT CIFXWriterMaterial::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    MaterialResourceInterface* m = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_MaterialResourceInterface, reinterpret_cast<void**>(&m));
    if (IFXFAILURE(r))
        return r;
    BitStreamInterface* s = nullptr;
    r = NewStream(&s);
    const std::uint32_t attributes = m->GetMaterialAttributes();
    if (IFXSUCCESS(r))
        r = s->PutString(*name);
    if (IFXSUCCESS(r))
        r = s->PutU32(attributes);
    using Getter = IFXRESULT (MaterialResourceInterface::*)(float*);
    const Getter colours[4] = {&MaterialResourceInterface::GetAmbient, &MaterialResourceInterface::GetDiffuse,
                               &MaterialResourceInterface::GetSpecular,
                               &MaterialResourceInterface::GetEmissive};
    for (int k = 0; k < 4 && IFXSUCCESS(r); ++k) {
        if (!(attributes & (1u << k)))
            continue;
        float colour[4] = {0, 0, 0, 1};
        (m->*colours[k])(colour);
        for (int i = 0; i < 4 && IFXSUCCESS(r); ++i)
            r = s->PutF32(colour[i]);
    }
    float value = 0;
    if (IFXSUCCESS(r) && (attributes & 0x10)) {
        m->GetShininess(&value);
        r = s->PutF32(value);
    }
    if (IFXSUCCESS(r) && (attributes & 0x20)) {
        m->GetOpacity(&value);
        r = s->PutF32(value);
    }
    if (IFXSUCCESS(r) && (attributes & 0x40))
        r = s->PutF32(0.0f);
    if (IFXSUCCESS(r) && (attributes & 0x80)) {
        m->GetExtraValue(&value);
        r = s->PutF32(value);
    }
    if (IFXSUCCESS(r))
        r = Queue(s, kIFXMaterialBlock);
    IFXRelease(s);
    m->Release();
    return r;
}
