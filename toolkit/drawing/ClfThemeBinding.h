// The binding to the system's visual-styles service. This system has none, so
// the binding answers as for a missing library: not themed, no theme data,
// every call failing. Tests install a binding of their own.
#pragma once

#include "foundation/geometry/CqvRect.h"
#include "image/model/CqvColor.h"

class Cqv2DDraw;

class ClfThemeBinding {
public:
    using Theme = void*;
    // The general failure status.
    static constexpr long kFailed = static_cast<long>(0x80004005L);

    virtual ~ClfThemeBinding();

    virtual bool IsAppThemed();
    // owner: the surface whose window the theme is for.
    virtual Theme OpenThemeData(Cqv2DDraw* owner, const char* classList);
    virtual long CloseThemeData(Theme theme);
    virtual long DrawThemeBackground(Theme theme, Cqv2DDraw* draw, int part, int state, const CqvRect& rect,
                                     const CqvRect* clip);
    virtual long GetThemeColor(Theme theme, int part, int state, int property, CqvColor& color);
    virtual long GetThemeInt(Theme theme, int part, int state, int property, int& value);

    // The process-wide binding; null puts the built-in one back.
    static ClfThemeBinding& Get();
    static void Set(ClfThemeBinding* binding);
};
