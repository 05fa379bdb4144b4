// The document's settings of QuickTime movie output: which compressor and
// quality the movie frames (and the preview image) are compressed with, the
// compressor's own settings bytes, how a QuickTime VR movie behaves in the
// viewer (angle limits and defaults, render qualities, window and tile size,
// pixel zoom), autoplay and the object movie's grid. Served to widgets under
// the data ids of the block 9000000, checked as they arrive, and loaded from
// and stored into the application-wide preferences when a settings window
// resets or applies its command. The render window reads the values through
// the operations below and saves and restores them around its modal run.
#pragma once

#include "app/kernels/CqtParametersPreview.h"
#include "app/kernels/CqtParametersQTVR.h"
#include "foundation/geometry/CqvSize.h"
#include "foundation/text/CqvString.h"
#include "kernel/preferences/CqtCodecSettings.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <cstdint>
#include <vector>

class CqvDataControl;

class CqtPrefsKernel : public CqvSubKernel {
public:
    // Commands.
    static constexpr std::int32_t kQTVRSettingsCommand = 9000001;
    static constexpr std::int32_t kPreviewSettingsCommand = 9000002;
    // Value ids.
    static constexpr std::int32_t kCodecId = 9000005;
    static constexpr std::int32_t kCodecListId = 9000006;
    static constexpr std::int32_t kQualityId = 9000007;
    static constexpr std::int32_t kQualityTextId = 9000008;
    static constexpr std::int32_t kCodecOptionsId = 9000009;
    static constexpr std::int32_t kRenderQualityListId = 9000010;
    static constexpr std::int32_t kRenderQualityStaticId = 9000011;
    static constexpr std::int32_t kRenderQualityMotionId = 9000012;
    static constexpr std::int32_t kPanMinimumId = 9000013;
    static constexpr std::int32_t kPanMaximumId = 9000014;
    static constexpr std::int32_t kPanDefaultId = 9000015;
    static constexpr std::int32_t kTiltMinimumId = 9000016;
    static constexpr std::int32_t kTiltMaximumId = 9000017;
    static constexpr std::int32_t kTiltDefaultId = 9000018;
    static constexpr std::int32_t kFovMinimumId = 9000019;
    static constexpr std::int32_t kFovMaximumId = 9000020;
    static constexpr std::int32_t kFovDefaultId = 9000021;
    static constexpr std::int32_t kOptimalMinFovId = 9000022;
    static constexpr std::int32_t kOptimalDefFovId = 9000023;
    static constexpr std::int32_t kMinPixelZoomId = 9000024;
    static constexpr std::int32_t kDefPixelZoomId = 9000025;
    static constexpr std::int32_t kWindowWidthId = 9000026;
    static constexpr std::int32_t kWindowHeightId = 9000027;
    static constexpr std::int32_t kTileWidthId = 9000028;
    static constexpr std::int32_t kTileHeightId = 9000029;
    static constexpr std::int32_t kAutoTilingId = 9000030;
    static constexpr std::int32_t kAutoTileSizeId = 9000031;
    static constexpr std::int32_t kMakePreviewId = 9000033;
    static constexpr std::int32_t kPreviewSourceId = 9000034;
    static constexpr std::int32_t kPreviewFileId = 9000035;
    static constexpr std::int32_t kPreviewGroup1Id = 9000036;
    static constexpr std::int32_t kPreviewSizeId = 9000037;
    static constexpr std::int32_t kPreviewBlurId = 9000038;
    static constexpr std::int32_t kPreviewGrayId = 9000039;
    static constexpr std::int32_t kPreviewGroup2Id = 9000040;
    static constexpr std::int32_t kPreviewCodecId = 9000041;
    static constexpr std::int32_t kPreviewQualityId = 9000042;
    static constexpr std::int32_t kPreviewQualityTextId = 9000043;
    static constexpr std::int32_t kPreviewCodecOptionsId = 9000044;
    static constexpr std::int32_t kOpenPreviewId = 9000046;
    static constexpr std::int32_t kAutoplayId = 9000047;
    static constexpr std::int32_t kColumnsId = 9000048;
    static constexpr std::int32_t kRowsId = 9000049;

    enum ECodecKind { kMovieCodec = 0, kPreviewCodec = 1 };

    // A compressor choice: type, the compressor and its open instance (0:
    // none), the item number in the codec list (0: "Default Component"), the
    // quality index, and the compressor's own settings bytes.
    struct SCodecSlot {
        std::uint32_t type = 0;
        std::uint32_t component = 0;
        std::uint32_t instance = 0;
        int item = 0;
        int quality = 0;
        CqtCodecSettings settings;
    };

    // One installed compressor as the codec list gives it.
    struct SCodecEntry {
        std::uint32_t component = 0;
        std::uint32_t type = 0;
        CqvString typeName;
    };

    CqtPrefsKernel();
    ~CqtPrefsKernel() override;

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void ApplyCommand(std::int32_t id) override;
    void ResetCommand(std::int32_t id) override;

    // Used by the render window. The setters check nothing.
    virtual void SetPanDefault(double value);
    virtual void SetTiltDefault(double value);
    virtual void SetFovDefault(double value);
    virtual void SetPanRange(double minimum, double maximum);
    virtual void SetTiltRange(double minimum, double maximum);
    virtual void SetFovRange(double minimum, double maximum);
    virtual double GetPanDefault() const;
    virtual double GetTiltDefault() const;
    virtual double GetFovDefault() const;
    virtual void GetPanRange(double& minimum, double& maximum) const;
    virtual void GetTiltRange(double& minimum, double& maximum) const;
    virtual void GetFovRange(double& minimum, double& maximum) const;
    virtual CqvSize GetWindowSize() const;
    virtual int GetRenderQualityMotion() const;
    virtual int GetRenderQualityStatic() const;
    // The movie codec's quality index.
    virtual int GetCodecQuality() const;
    // Back to the viewer limits, window size, autoplay and grid of the last
    // backup; the codec, render qualities, zooms and tiling stay as edited.
    virtual void RestoreBackup();
    virtual void SaveBackup();
    // The names the render window uses.
    void KeepSettingsCopy() { SaveBackup(); }
    void RestoreSettingsCopy() { RestoreBackup(); }
    int GetQuality() const { return GetCodecQuality(); }
    int GetMotionQuality() const { return GetRenderQualityMotion(); }
    int GetStaticQuality() const { return GetRenderQualityStatic(); }

    bool IsQuickTimeAvailable() const { return m_quickTimeAvailable; }
    const SCodecSlot& GetMovieCodec() const { return m_movieCodec; }
    const SCodecSlot& GetPreviewCodec() const { return m_previewCodec; }
    const CqtParametersQTVR& GetQTVRParameters() const { return m_qtvr; }
    const CqtParametersPreview& GetPreviewParameters() const { return m_preview; }
    bool IsOpenPreviewEnabled() const { return m_openPreviewEnabled; }

    void LoadCodecList();
    int GetCodecCount() const { return static_cast<int>(m_codecList.size()); }
    bool SelectCodecByIndex(ECodecKind kind, int item);
    bool SelectCodecByType(ECodecKind kind, std::uint32_t type);
    std::vector<unsigned char> GetCodecSettings(ECodecKind kind) const;
    bool SetCodecSettings(ECodecKind kind, const unsigned char* data, int length);
    bool HasCodecOptions(ECodecKind kind) const;
    void RequestCodecSettings(ECodecKind kind);
    // Short ("Normal") or long ("Normal Quality") text of a quality index,
    // clamped to 0..5.
    static CqvString GetQualityLabel(int index, bool longForm);
    // Command 9000001's reset: the movie codec and the QTVR record from the
    // preferences.
    void LoadQTVRSettings();

private:
    SCodecSlot& Slot(ECodecKind kind) { return kind == kMovieCodec ? m_movieCodec : m_previewCodec; }
    const SCodecSlot& Slot(ECodecKind kind) const {
        return kind == kMovieCodec ? m_movieCodec : m_previewCodec;
    }
    void LoadPreviewSettings();
    void ApplyQTVRSettings();
    void ApplyPreviewSettings();
    // Stores an angle after its check, or publishes why it is refused.
    bool SetAngle(CqvDataControl& request);
    // A quality, column or row count refused outside [low, high].
    bool CheckRange(CqvDataControl& request, int value, int low, int high, std::int32_t nameId,
                    const char* name);
    void Announce(std::int32_t id);
    void Reject(CqvDataControl& request, const CqvString& message);

    bool m_quickTimeAvailable = false;
    std::vector<SCodecEntry> m_codecList;
    std::int16_t m_showAll = 1;
    CqtParametersQTVR m_qtvr;
    CqtParametersPreview m_preview;
    CqtParametersQTVR m_backup;
    SCodecSlot m_movieCodec;
    SCodecSlot m_previewCodec;
    bool m_openPreviewEnabled = false;
};
