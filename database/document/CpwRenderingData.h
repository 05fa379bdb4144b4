// The settings and working state of the panorama renderer: output and view
// sizes, pixel format, rendering mode, sharpening and interpolation, with the
// output and mask images the renderer draws into.
#pragma once

#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/core/CqvSimpleMemManager.h"

#include <map>
#include <vector>

class CqvImage;

class CpwRenderingData {
public:
    // Block size of the renderer's working memory.
    static constexpr std::size_t kBlockSize = 8388608;

    CpwRenderingData();
    // Renders into the caller's image, which this object never deletes.
    explicit CpwRenderingData(CqvImage* outputImage);
    CpwRenderingData(const CpwRenderingData&) = delete;
    CpwRenderingData& operator=(const CpwRenderingData&) = delete;
    virtual ~CpwRenderingData();

    // Empties the working state, releases both images and sets the settings to
    // their reset values.
    virtual void Reset();
    // Creates the output image (and with mask a grey mask of the same size and
    // depth) for the output size, or the alternative size when that is in use;
    // orientations 1, 2, 4 and 5 exchange width and height. Nothing when the
    // output width or height is 0.
    virtual void CreateOutputImage(bool withMask);
    virtual void ReleaseOutputImage();
    virtual void ReleaseMaskImage();

    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    int GetRenderingMode() const { return m_renderingMode; }
    void SetRenderingMode(int mode) { m_renderingMode = mode; }
    int GetSharpening() const { return m_sharpening; }
    void SetSharpening(int sharpening) { m_sharpening = sharpening; }
    int GetInterpolation() const { return m_interpolation; }
    void SetInterpolation(int interpolation) { m_interpolation = interpolation; }
    const CqvCameraParameters& GetCameraParameters() const { return m_camera; }
    void SetCameraParameters(const CqvCameraParameters& camera) { m_camera = camera; }
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }
    void SetViewSize(int width, int height) {
        m_viewWidth = width;
        m_viewHeight = height;
    }
    int GetOutputWidth() const { return m_outputWidth; }
    int GetOutputHeight() const { return m_outputHeight; }
    void SetOutputSize(int width, int height) {
        m_outputWidth = width;
        m_outputHeight = height;
    }
    int GetChannels() const { return m_channels; }
    void SetChannels(int channels) { m_channels = channels; }
    int GetBitsPerChannel() const { return m_bitsPerChannel; }
    void SetBitsPerChannel(int bits) { m_bitsPerChannel = bits; }
    bool GetUseAlternativeSize() const { return m_useAlternativeSize; }
    void SetUseAlternativeSize(bool use) { m_useAlternativeSize = use; }
    int GetAlternativeWidth() const { return m_alternativeWidth; }
    int GetAlternativeHeight() const { return m_alternativeHeight; }
    void SetAlternativeSize(int width, int height) {
        m_alternativeWidth = width;
        m_alternativeHeight = height;
    }

    CqvImage* GetOutputImage() const { return m_outputImage; }
    CqvImage* GetMaskImage() const { return m_maskImage; }
    bool OwnsOutputImage() const { return m_ownsOutputImage; }

    int m_orientation = 0;
    int m_renderingMode = 0; // 1 blend, 0 warp
    int m_sharpening = 0;    // 0 none, 1 normal, 2 more, 3 most
    int m_interpolation = 2; // 1 to 7, nearest to Lanczos5
    CqvCameraParameters m_camera;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_channels = 3; // 1 grey, 3 colour, 4 colour with alpha
    int m_bitsPerChannel = 8;
    bool m_useAlternativeSize = false;
    int m_alternativeWidth = -1;
    int m_alternativeHeight = -1;

protected:
    bool m_ownsOutputImage = false;
    std::map<int, std::vector<double>> m_workTables[4];
    CqvImage* m_outputImage = nullptr;
    CqvImage* m_maskImage = nullptr;
    CqvSimpleMemManager m_memory{kBlockSize};
    std::map<int, void*> m_entries; // renderer slots 0 to 4, none filled here
};
