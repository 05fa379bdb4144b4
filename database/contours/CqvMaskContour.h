// A shot mask made of 2-D contours, indexed by frame and contour id. The
// contours belong to the document database; the mask only points at them.
#pragma once

#include "database/contours/CqvMask.h"

#include <map>

class CqvContour;

class CqvMaskContour : public CqvMask {
public:
    using ContourMap = std::map<int, CqvContour*>;

    CqvMaskContour(int width, int height, int bitsPerChannel)
        : m_width(width), m_height(height), m_bitsPerChannel(bitsPerChannel) {}

    // Stores the contour under the id in the frame, replacing one of that id.
    void AddContour(CqvContour* contour, int contourId, int frame);
    // Forgets the id in the frame (the frame keeps an entry); the contour lives on.
    void RemoveContour(int contourId, int frame);
    // The frame's contours, an entry made for the frame when it had none.
    ContourMap& GetFrameContours(int frame) { return m_frames[frame]; }
    // The frame's contours, or an empty map; no entry is made.
    const ContourMap& FindFrameContours(int frame) const;
    // Every frame that has an entry, with its contours.
    const std::map<int, ContourMap>& GetFrames() const { return m_frames; }

    // 8 bits: an 8-bit grey image painted with 255; 16 bits: a 16-bit one
    // painted with 65535; null at any other depth. Contours are drawn in
    // ascending id by their fill mode: 0 fills the inside (the contour takes the
    // mask's fill value and keeps it), 2 fills the outside, others nothing.
    CqvImage* GetMaskImage(int frame) override;
    bool IsEmpty(int frame) override { return m_frames[frame].empty(); }
    int GetKind() const override { return kContourMask; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerChannel() const { return m_bitsPerChannel; }

private:
    std::map<int, ContourMap> m_frames;
    int m_width;
    int m_height;
    int m_bitsPerChannel;
};
