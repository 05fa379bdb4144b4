/*
 * Keeps the markers in a four-key array and, beside it, maps with the low and high locator id of
 * each shot. Copying and clearing treat array and maps together, while setting or removing a range
 * touches the maps alone. Mean residuals are not stored but summed over a slice of the array at
 * each call.
 */
#include "database/shots/CqvMarkerDatabase.h"

CqvMarkerDatabase::CqvMarkerDatabase() : CqvMultiDimArray<CqvMarker>(4, 300, 200) {}

CqvMarkerDatabase::CqvMarkerDatabase(const CqvMarkerDatabase& other) = default;

CqvMarkerDatabase& CqvMarkerDatabase::operator=(const CqvMarkerDatabase& other) {
    if (this == &other)
        return *this;
    // The maps are copied first: should the arrays throw, nothing has changed.
    std::map<int, int> mainLow = other.m_mainLow, mainHigh = other.m_mainHigh;
    std::map<int, int> secondLow = other.m_secondLow, secondHigh = other.m_secondHigh;
    CqvMultiDimArray<CqvMarker>::operator=(other);
    // Swapping these maps does not throw, so once the array is assigned the rest of the assignment
    // cannot fail.
    m_mainLow.swap(mainLow);
    m_mainHigh.swap(mainHigh);
    m_secondLow.swap(secondLow);
    m_secondHigh.swap(secondHigh);
    return *this;
}

CqvMarkerDatabase::~CqvMarkerDatabase() = default;

void CqvMarkerDatabase::Clear() {
    CqvMultiDimArray<CqvMarker>::Clear();
    m_mainLow.clear();
    m_mainHigh.clear();
    m_secondLow.clear();
    m_secondHigh.clear();
}

double CqvMarkerDatabase::MeanResidual(CqvMultiDimRange<CqvMarker> range) {
    double sum = 0.0;
    int count = 0;
    for (; range.IsMatching(); range.Next()) {
        sum += range.GetItem()->residual;
        ++count;
    }
    // An empty walk gives 0 instead of dividing by zero. Residuals 0.5, 1.0 and 1.5 give 3.0 / 3 =
    // 1.0.
    return count == 0 ? 0.0 : sum / count;
}

double CqvMarkerDatabase::GetMeanResidualOfShot(int layer, int frame, int shotId) {
    return MeanResidual(SliceAlongDim3(layer, frame, shotId, 0));
}

double CqvMarkerDatabase::GetMeanResidualOfLocator(int layer, int frame, int locatorId) {
    return MeanResidual(SliceAlongDim2(layer, frame, 0, locatorId));
}

// Both maps are written together, so a range set here is found whole. A second call for the same
// shot replaces its range; low and high are not compared.
void CqvMarkerDatabase::SetMainLocatorRange(int shotId, int low, int high) {
    m_mainLow[shotId] = low;
    m_mainHigh[shotId] = high;
}

void CqvMarkerDatabase::SetSecondLocatorRange(int shotId, int low, int high) {
    m_secondLow[shotId] = low;
    m_secondHigh[shotId] = high;
}

bool CqvMarkerDatabase::GetRange(const std::map<int, int>& lows, const std::map<int, int>& highs, int shotId,
                                 int& low, int& high) {
    low = 0;
    high = 0;
    // A lookup with find adds nothing to the maps, so asking about an unknown shot does not make
    // it known.
    const auto l = lows.find(shotId);
    const auto h = highs.find(shotId);
    if (l != lows.end())
        low = l->second;
    if (h != highs.end())
        high = h->second;
    return l != lows.end() && h != highs.end();
}

bool CqvMarkerDatabase::GetMainLocatorRange(int shotId, int& low, int& high) const {
    return GetRange(m_mainLow, m_mainHigh, shotId, low, high);
}

bool CqvMarkerDatabase::GetSecondLocatorRange(int shotId, int& low, int& high) const {
    return GetRange(m_secondLow, m_secondHigh, shotId, low, high);
}

// Does nothing for a shot without a range; the shot's markers stay.
void CqvMarkerDatabase::RemoveMainLocatorRange(int shotId) {
    m_mainLow.erase(shotId);
    m_mainHigh.erase(shotId);
}

void CqvMarkerDatabase::RemoveSecondLocatorRange(int shotId) {
    m_secondLow.erase(shotId);
    m_secondHigh.erase(shotId);
}
