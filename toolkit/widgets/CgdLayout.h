// The box layout a container widget owns: fits the container around its
// children as one row or one column, or flows them into rows that wrap at
// the available width. Separators and collapse buttons get their thickness
// across the line and stretch along it.
#pragma once

#include "foundation/geometry/CqvSize.h"

#include <vector>

class CgdWidget;

class CgdLayout {
public:
    CgdLayout(int margin, int horizontalSpacing, int verticalSpacing, bool centreInRow, bool wraps);
    virtual ~CgdLayout();

    void SetOwner(CgdWidget* widget) { owner = widget; }
    CgdWidget* GetOwner() const { return owner; }

    void SetMargin(int value) { margin = value; }
    void SetHorizontalSpacing(int value) { horizontalSpacing = value; }
    void SetVerticalSpacing(int value) { verticalSpacing = value; }
    void SetSpacing(int horizontal, int vertical) {
        horizontalSpacing = horizontal;
        verticalSpacing = vertical;
    }
    void SetCentreInRow(bool on) { centreInRow = on; }
    void SetStretchSingleRow(bool on) { stretchSingleRow = on; }
    void SetWraps(bool on) { wraps = on; }
    bool GetWraps() const { return wraps; }
    int GetMargin() const { return margin; }
    int GetHorizontalSpacing() const { return horizontalSpacing; }
    int GetVerticalSpacing() const { return verticalSpacing; }

    // 1 one row, anything else one column.
    CqvSize ComputeSize(int direction);
    // Resizes the owner to ComputeSize, repainting.
    void Fit(int direction);
    // Flows the children into rows within the width; with place false it only measures.
    CqvSize Flow(int availableWidth, bool place);
    // Flows within the larger of the owner's client and content widths.
    CqvSize FlowToWidth();

    // Every child starts a new row.
    bool onePerRow = false;

private:
    struct Pending {
        CgdWidget* child;
        int x, y, w, h;
    };
    void PlaceRow(std::vector<Pending>& pending, int rowHeight);

    CgdWidget* owner = nullptr;
    int margin;
    int horizontalSpacing;
    int verticalSpacing;
    bool centreInRow;
    bool wraps;
    bool stretchSingleRow = true;
};
