// The markers of a document, under four keys: layer (4 for the markers the
// user places, 0 for those read with a positive level), frame (0 for a single
// photograph), shot id and locator id. Order 3 puts the markers of one shot
// side by side, order 2 those of one locator.
//
// Per shot it also remembers the locator ranges that the project file's
// per-marker kind attribute comes from: the main range (kinds other than 7
// and 8) and the second range (kind 8).
#pragma once

#include "database/shots/CqvMarker.h"
#include "database/elements/CqvMultiDimArray.h"

#include <map>

class CqvMarkerDatabase : public CqvMultiDimArray<CqvMarker> {
public:
    // Capacity 300, growth step 200, the C heap.
    CqvMarkerDatabase();
    CqvMarkerDatabase(const CqvMarkerDatabase& other);
    CqvMarkerDatabase& operator=(const CqvMarkerDatabase& other);
    ~CqvMarkerDatabase() override;

    // Also forgets the locator ranges.
    void Clear() override;

    // Mean residual of the markers walked from locator 0 on (0 when there is
    // none). Callers pass layer 4 and frame 0.
    double GetMeanResidualOfShot(int layer, int frame, int shotId);
    // The same over the shots, from shot 0 on, of one locator.
    double GetMeanResidualOfLocator(int layer, int frame, int locatorId);

    void SetMainLocatorRange(int shotId, int low, int high);
    void SetSecondLocatorRange(int shotId, int low, int high);
    // Both outs are 0 unless their map has the shot; true only when both have.
    bool GetMainLocatorRange(int shotId, int& low, int& high) const;
    bool GetSecondLocatorRange(int shotId, int& low, int& high) const;
    void RemoveMainLocatorRange(int shotId);
    void RemoveSecondLocatorRange(int shotId);

private:
    static bool GetRange(const std::map<int, int>& lows, const std::map<int, int>& highs, int shotId,
                         int& low, int& high);
    static double MeanResidual(CqvMultiDimRange<CqvMarker> range);

    std::map<int, int> m_mainLow;
    std::map<int, int> m_mainHigh;
    std::map<int, int> m_secondLow;
    std::map<int, int> m_secondHigh;
};
