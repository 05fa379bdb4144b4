// A texture image's pixel buffer, with format conversion and resampling.
#pragma once

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/resources/TextureMapInterface.h"

#include <vector>

class CIFXTextureMap : public IFXComponentT<TextureMapInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    // Width, Height, Format and Size go through Out, so a map without pixels gives an error and
    // not a zero.
    IFXRESULT Width(std::uint32_t* width) override { return Out(m_width, width); }
    IFXRESULT Height(std::uint32_t* height) override { return Out(m_height, height); }
    IFXRESULT Format(std::uint32_t* format) override { return Out(m_format, format); }
    IFXRESULT Size(std::uint32_t* size) override {
        return Out(static_cast<std::uint32_t>(m_pixels.size()), size);
    }
    IFXRESULT HasLayout(std::uint32_t width, std::uint32_t height, std::uint32_t format) override;
    IFXRESULT Pixels(std::uint8_t** pixels) override;
    IFXRESULT Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format) override;
    IFXRESULT Resample(std::uint32_t width, std::uint32_t height, std::uint32_t format) override;

private:
    IFXRESULT Out(std::uint32_t value, std::uint32_t* out) const;
    // Reads m_width times m_height pixels without checking that they exist; Resample makes sure of
    // that before calling.
    IFXRESULT Convert(std::uint32_t format);

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_format = 0;
    // Rows follow each other without padding, so pixel x of row y starts at (y * m_width + x) *
    // m_format. Emptiness, not a zero width, is the sign of no picture.
    std::vector<std::uint8_t> m_pixels;
};
