// Owns the one current look and feel and answers the look-and-feel colour and
// metric ids for every widget. The current look is process-wide.
#pragma once

#include "image/model/CqvColor.h"

class ClfLookAndFeel;

class ClfLookAndFeelHandler {
public:
    // Makes the look of a kind (0 visual styles, 2 skin, 3 the program's own);
    // null lets the handler use the plain look, which brings no colours.
    // Without a maker the handler makes the standard looks itself.
    using LookMaker = ClfLookAndFeel* (*)(int kind, const char* skinName);

    ClfLookAndFeelHandler();
    virtual ~ClfLookAndFeelHandler();
    ClfLookAndFeelHandler(const ClfLookAndFeelHandler&) = delete;
    ClfLookAndFeelHandler& operator=(const ClfLookAndFeelHandler&) = delete;

    // False, and nothing changes, when a look exists with this kind and the
    // very same skin-name pointer.
    static bool SetLookAndFeel(int kind, const char* skinName);
    static ClfLookAndFeel* GetLookAndFeel();
    static int GetKind();
    static const char* GetSkinName();
    // The looks register their maker here; the handler calls it for every kind.
    static void SetLookMaker(LookMaker maker);

    static bool GetSysColor(int colorId, CqvColor& color);
    // The system's colour of the id, whatever the current look says.
    static bool GetSystemColor(int colorId, CqvColor& color);
    // -1 for an id outside the table.
    static int GetMetric(int metricId);
    static bool GetMetricIfKnown(int metricId, int& value);
    // The metric, or fallback where the look does not know it.
    static int GetMetric(int metricId, int fallback) {
        GetMetricIfKnown(metricId, fallback);
        return fallback;
    }

    static CqvColor Lighten(const CqvColor& c);
    static CqvColor Darken(const CqvColor& c);
};
