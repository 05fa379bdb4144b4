// The one texture manager of the process: it makes texture objects and gives
// them their image.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/resources/TextureObjectInterface.h"

class CIFXTextureManager : public IFXComponentT<TextureManagerInterface> {
public:
    // While a manager lives, every creation answers from that one.
    static IFXRESULT Create(const IFXGUID& interfaceId, void** out);

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Tick(std::uint32_t value) override;
    IFXRESULT Touch(BaseInterface* object) override;
    IFXRESULT SetPeriod(std::uint32_t period) override;
    IFXRESULT CreateTexture(TextureObjectInterface** texture) override;
    IFXRESULT CanAddImage(TextureObjectInterface* texture, std::uint32_t value, void* pointer) override;
    IFXRESULT AddImage(TextureObjectInterface* texture, std::uint32_t kind,
                       TextureImageInterface** image) override;

protected:
    ~CIFXTextureManager() override;

private:
    std::uint32_t m_period = 30;
    std::uint32_t m_counter = 0;
};
