// "MOSAIC": one panorama of stitched shots: its shots, stitched pairs, cameras,
// output settings, horizon, hot spots and render area. GetName and SetName are the
// panorama's name ("n").
#pragma once

#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/mosaics/CqvmlHorizon.h"
#include "qvml/mosaics/CqvmlHotSpot.h"
#include "qvml/mosaics/CqvmlPanorama.h"
#include "qvml/mosaics/CqvmlRenderArea.h"
#include "qvml/mosaics/CqvmlStitching.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// Gives typed access to what belongs to one panorama. Children that repeat are reached by count
// and index, single ones by a pointer that may be null. The lists are separate, so an index into
// one says nothing about the same index in another.
class CqvmlMosaic : public CxmlElement
{
public:
    CqvmlMosaic();
    static const TqvmlAttributeTable<CqvmlMosaic>& Attributes();

    // Written even when empty, so a new mosaic with no shots or children keeps its place in the
    // document.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_mosaicName = name; }
    const std::string& GetName() const { return m_mosaicName; }
    // Listed in the table as a signed integer, so negative values have a place here.
    void SetCi(int ci) { m_ci = ci; }
    int GetCi() const { return m_ci; }
    // Keeps order and duplicates: adding 5, 2 and 5 gives a count of 3, with 5 at positions 0 and
    // 2.
    void AddSl(int value) { m_sl.push_back(value); }
    int GetSlCount() const { return static_cast<int>(m_sl.size()); }
    int GetSl(int index) const { return xmlCheckedAt(m_sl, index); }
    void SetGcu(double gcu) { m_gcu = gcu; }
    double GetGcu() const { return m_gcu; }
    void SetGcl(double gcl) { m_gcl = gcl; }
    double GetGcl() const { return m_gcl; }

    // Creates the child inside this element and returns it for the caller to fill in; the new
    // entry is at GetStitchingCount() - 1.
    CqvmlStitching* AddStitching();
    int GetStitchingCount() const { return static_cast<int>(m_stitchings.size()); }
    // The index starts at 0 and must be below GetStitchingCount(); xmlCheckedAt deals with one
    // that is not.
    CqvmlStitching* GetStitching(int index) { return xmlCheckedAt(m_stitchings, index); }
    const CqvmlStitching* GetStitching(int index) const { return xmlCheckedAt(m_stitchings, index); }

    CqvmlCameraFrame* AddCameraFrame();
    int GetCameraFrameCount() const { return static_cast<int>(m_cameraFrames.size()); }
    CqvmlCameraFrame* GetCameraFrame(int index) { return xmlCheckedAt(m_cameraFrames, index); }
    const CqvmlCameraFrame* GetCameraFrame(int index) const { return xmlCheckedAt(m_cameraFrames, index); }

    // Call this once per mosaic: a second call adds another child, which GetPanorama does not
    // return.
    CqvmlPanorama* AddPanorama();
    CqvmlPanorama* GetPanorama() { return m_panorama; }
    const CqvmlPanorama* GetPanorama() const { return m_panorama; }

    CqvmlHorizon* AddHorizon();
    // Null when no horizon was added, which is not the same as a horizon left at its defaults.
    CqvmlHorizon* GetHorizon() { return m_horizon; }
    const CqvmlHorizon* GetHorizon() const { return m_horizon; }

    CqvmlHotSpot* AddHotSpot();
    int GetHotSpotCount() const { return static_cast<int>(m_hotSpots.size()); }
    CqvmlHotSpot* GetHotSpot(int index) { return xmlCheckedAt(m_hotSpots, index); }
    const CqvmlHotSpot* GetHotSpot(int index) const { return xmlCheckedAt(m_hotSpots, index); }

    CqvmlRenderArea* AddRenderArea();
    CqvmlRenderArea* GetRenderArea() { return m_renderArea; }
    const CqvmlRenderArea* GetRenderArea() const { return m_renderArea; }

private:
    std::string m_mosaicName;
    int m_ci = 0;
    std::vector<int> m_sl;
    // Starts at 1 like the table's default; the two must change together, or the constructor's
    // ApplyDefaults would override the value given here.
    double m_gcu = 1;
    double m_gcl = 1;
    // Typed views of children made by AddTypedChild, in the order they were added. This class does
    // not delete them, and adding a child by another route than the Add methods here would not
    // enter it in these lists.
    std::vector<CqvmlStitching*> m_stitchings;
    std::vector<CqvmlCameraFrame*> m_cameraFrames;
    // A slot is filled once and not reset by any method here.
    CqvmlPanorama* m_panorama = nullptr;
    CqvmlHorizon* m_horizon = nullptr;
    std::vector<CqvmlHotSpot*> m_hotSpots;
    CqvmlRenderArea* m_renderArea = nullptr;
};
