// The engine's own axis definition of a coordinate system (the driver fills
// its fields directly); it checks the points it uses.
#pragma once

#include "calibration/facade/CqvCoordAxis_Itf.h"
#include "calibration/facade/CqvCoordType.h"
#include "calibration/graph/nodes/CqvPrintable.h"

#include <cstdint>
#include <vector>

class CqvCoordAxis : public CqvPrintable, public CqvCoordAxis_Itf {
public:
    CqvCoordAxis() = default;

    const char* GetClassName() const override { return "CqvCoordAxis"; }
    // "Type: <kind> ; Coord: <axis> ;  Id's: <used ids>".
    void PrintBody(std::ostream& out, int indentation) const override;

    int GetKind() const override { return m_kind; }
    int GetAxis() const override { return m_axis; }
    void GetPointIds(std::vector<int>& ids) const override { ids = m_pointIds; }
    // The setters of the interface leave the fields alone: the user writes
    // them.
    void SetKind(int) override {}
    void SetAxis(int) override {}
    void SetPointIds(const std::vector<int>&) override {}
    // False while a used id is unset (-1), or when the used points coincide
    // (with the origin for one point, with each other otherwise).
    bool IsValid(int origin) const override;

    // Whether the id is among the used ids (kind + 1 of them, at most three),
    // or among all three when all is true.
    bool UsesPoint(int id, bool all) const;

    std::int32_t m_kind = 0;
    std::int32_t m_axis = 0;
    std::vector<int> m_pointIds{-1, -1, -1};
};
