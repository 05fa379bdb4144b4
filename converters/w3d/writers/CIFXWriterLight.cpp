#include "converters/w3d/writers/CIFXWriterLight.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/LightResourceInterface.h"

IFXRESULT CIFXWriterLight::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    LightResourceInterface* light = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_LightResourceInterface, reinterpret_cast<void**>(&light));
    if (IFXFAILURE(r))
        return r;
    BitStreamInterface* s = nullptr;
    r = NewStream(&s);
    float colour[4] = {0, 0, 0, 1};
    float attenuation[3] = {0, 0, 0};
    light->GetLightColour(colour);
    light->GetAttenuation(attenuation);
    if (IFXSUCCESS(r))
        r = s->PutString(*name);
    if (IFXSUCCESS(r))
        r = s->PutU8(light->GetLightKind() & 0xFFu);
    if (IFXSUCCESS(r))
        r = s->PutU8(light->GetLightFlags());
    for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
        r = s->PutF32(colour[i]);
    for (int i = 0; i < 3 && IFXSUCCESS(r); ++i)
        r = s->PutF32(attenuation[i]);
    if (IFXSUCCESS(r))
        r = s->PutF32(light->GetSpotAngle());
    if (IFXSUCCESS(r))
        r = s->PutF32(0.0f);
    if (IFXSUCCESS(r))
        r = Queue(s, kIFXLightResourceBlock);
    IFXRelease(s);
    light->Release();
    return r;
}
