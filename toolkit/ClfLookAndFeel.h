// The painter of the standard control parts. Only what the handler needs of it
// lives here so far: a look may answer colour ids with its own colours.
#pragma once

class CqvColor;

class ClfLookAndFeel {
public:
    virtual ~ClfLookAndFeel();
    // True when this look has its own colour for the id.
    virtual bool GetColor(int colorId, CqvColor& color) const;
};
