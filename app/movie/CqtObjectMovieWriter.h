// Turns a series of rendered frame images into a QuickTime VR object movie:
// a video track with one frame per view on a grid of columns (pan positions)
// and rows (tilt positions), a QTVR track whose sample description holds the
// VR world and whose sample holds the node information, and an object track
// whose sample holds the object information; the movie's controller type is
// 'qtvr'. The render window makes one writer per export, begins the movie,
// adds every frame file in row order, ends it, sets the view range and
// finishes, which writes the output file.
//
// Frames are compressed as they arrive into a scratch file beside the
// output; the output is written under a temporary name in its folder and
// renamed over the target only when complete, so a failed export leaves an
// existing file as it was.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CpfQtMovie;

// QuickTime's start-up and shutdown around a whole export: the movie layer
// needs neither, so both do nothing.
void StartQuickTime();
void StopQuickTime();
// The QuickTime spatial quality of a quality index 0 to 5 (0, 256, 512, 768,
// 1023, 1024); 512 for any other index.
int ToCodecQuality(int index);

class CqtObjectMovieWriter {
public:
    // Four-character codes the writer uses.
    static constexpr std::uint32_t kCodecPhotoJpeg = 0x6A706567; // 'jpeg'
    static constexpr std::uint32_t kCodecPng = 0x706E6720;       // 'png '
    static constexpr std::uint32_t kCodecRaw = 0x72617720;       // 'raw '

    // codecQuality is a spatial quality (0 to 1024); codecComponent 0 means
    // any compressor of the type.
    CqtObjectMovieWriter(const CqvString& outputPath, int columns, int rows, int height, int width,
                         int codecQuality, std::uint32_t codecType, std::uint32_t codecComponent,
                         int movieType, std::uint32_t animationSettings, std::uint32_t controlSettings,
                         int timeScale, int formatVersion, float startPan, float endPan, float startTilt,
                         float endTilt, float framesPerView);
    CqtObjectMovieWriter(const CqtObjectMovieWriter&) = delete;
    CqtObjectMovieWriter& operator=(const CqtObjectMovieWriter&) = delete;
    // Releases what the writer still holds, scratch files included.
    ~CqtObjectMovieWriter();

    // Prepares the movie that collects the compressed frames. -50 when a
    // movie is already begun or the size or codec cannot make one.
    int BeginMovie();
    // One frame image file, scaled to the movie's size, compressed and added;
    // the file is then deleted. A file that cannot be read or compressed is
    // not added and stays. Frames go in row order: every column of the first
    // row (start tilt) from the start pan on, then the next row.
    int AddFrame(const CqvString& path);
    // Ends the frame series.
    int EndMovie();
    // Builds the QTVR structure and writes the output file. -50 without a
    // begun movie (also after a finish that succeeded); an error, with
    // nothing written, unless exactly columns x rows frames were added.
    int Finish();
    // Releases the frame movie and its scratch file.
    void DisposeMovies();

    void SetCodecQuality(int index) { m_codecQuality = ToCodecQuality(index); }
    void SetCodecType(std::uint32_t type) { m_codecType = type; }
    void SetCodecComponent(std::uint32_t component) { m_codecComponent = component; }
    void SetMotionQuality(int index) { m_motionQuality = ToCodecQuality(index); }
    void SetStaticQuality(int index) { m_staticQuality = ToCodecQuality(index); }
    void SetTimeScale(int timeScale) { m_timeScale = timeScale; }
    void SetStartPan(float pan) { m_startPan = pan; }
    void SetEndPan(float pan) { m_endPan = pan; }
    void SetStartTilt(float tilt) { m_startTilt = tilt; }
    void SetEndTilt(float tilt) { m_endTilt = tilt; }
    void SetControlSettings(std::uint32_t settings) { m_controlSettings = settings; }
    void SetAnimationSettings(std::uint32_t settings) { m_animationSettings = settings; }
    void SetMovieType(int type) { m_movieType = type; }
    void SetColumns(int columns) { m_columns = columns; }
    void SetRows(int rows) { m_rows = rows; }
    void SetFormatVersion(int version) { m_formatVersion = version; }

    // The names the object-movie render uses. Begin is BeginMovie, Write is
    // Finish (which writes the file); the end of the frames is EndMovie.
    int Begin() { return BeginMovie(); }
    int Write() { return Finish(); }
    void SetQuality(int index) { SetCodecQuality(index); }
    void SetCodecManufacturer(std::uint32_t manufacturer) { SetCodecComponent(manufacturer); }
    void SetPanStart(float pan) { SetStartPan(pan); }
    void SetPanEnd(float pan) { SetEndPan(pan); }
    void SetTiltTop(float tilt) { SetStartTilt(tilt); }
    void SetTiltBottom(float tilt) { SetEndTilt(tilt); }

    int GetMovieType() const { return m_movieType; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetFormatVersion() const { return m_formatVersion; }
    std::uint32_t GetAnimationSettings() const { return m_animationSettings; }
    std::uint32_t GetControlSettings() const { return m_controlSettings; }
    int GetCodecQuality() const { return m_codecQuality; }
    std::uint32_t GetCodecType() const { return m_codecType; }
    int GetMotionQuality() const { return m_motionQuality; }
    int GetStaticQuality() const { return m_staticQuality; }
    std::uint32_t GetCodecComponent() const { return m_codecComponent; }
    int GetTimeScale() const { return m_timeScale; }
    float GetStartPan() const { return m_startPan; }
    float GetEndPan() const { return m_endPan; }
    float GetStartTilt() const { return m_startTilt; }
    float GetEndTilt() const { return m_endTilt; }
    float GetFramesPerView() const { return m_framesPerView; }
    int GetFrameCount() const { return m_frameCount; }

private:
    // The QTVR and object tracks and the user data, added to the frame movie.
    void AddVRStructure();
    std::vector<std::uint8_t> MakeVRWorld() const;
    std::vector<std::uint8_t> MakeNodeInformation() const;
    std::vector<std::uint8_t> MakeObjectInformation() const;

    int m_movieType;
    int m_columns;
    int m_rows;
    std::string m_outputPath;
    float m_startPan;
    float m_endPan;
    float m_startTilt;
    float m_endTilt;
    float m_framesPerView;
    int m_formatVersion;
    std::uint32_t m_animationSettings;
    std::uint32_t m_controlSettings;
    int m_timeScale;
    int m_width;
    int m_height;
    int m_codecQuality;
    int m_staticQuality = 768;
    int m_motionQuality = 256;
    std::uint32_t m_codecType;
    std::uint32_t m_codecComponent;

    // The movie that collects the frames, from BeginMovie to a successful
    // Finish or DisposeMovies.
    std::unique_ptr<CpfQtMovie> m_movie;
    std::uint32_t m_videoTrack = 0;
    int m_frameCount = 0;
    bool m_ended = false;
};
