// The box layout of a container widget: its visible children one after the
// other (orientation 0 across, 1 down) with a margin around and spacing
// between them; it sizes its owner around them.
#pragma once

#include "foundation/CqvSize.h"

class CgdWidget;

class CgdLayout {
public:
    CgdLayout(int orientation, int margin, int spacing, bool fitFlag, bool stretchFlag);
    virtual ~CgdLayout();

    void SetOwner(CgdWidget* widget) { owner = widget; }
    CgdWidget* GetOwner() const { return owner; }
    int GetOrientation() const { return orientation; }
    int GetMargin() const { return margin; }
    int GetSpacing() const { return spacing; }

    // The size that holds the visible children.
    CqvSize GetPreferredSize() const;
    // Places the visible children and resizes the owner to the preferred
    // size, with redraw; with redraw false only the children move.
    void ResizeToPreferred(bool redraw);
    // Places the children within the larger of the content width and the
    // owner's client width.
    void FitToWidth();

private:
    void PlaceChildren(int width) const;

    CgdWidget* owner = nullptr;
    int orientation;
    int margin;
    int spacing;
    bool fitFlag;
    bool stretchFlag;
};
