// The settings of a movie's preview image as the movie-settings sub-kernel
// holds them; a plain record like the QTVR settings.
#pragma once

#include "foundation/text/CqvString.h"

class CqvPreferences;

class CqtParametersPreview {
public:
    CqtParametersPreview() = default;
    CqtParametersPreview(const CqtParametersPreview&) = default;
    CqtParametersPreview& operator=(const CqtParametersPreview&) = default;
    virtual ~CqtParametersPreview() = default;

    void Load(const CqvPreferences& preferences);
    void Store(CqvPreferences& preferences) const;

    bool m_makePreview = false;
    int m_source = 0; // 0 generated from the movie, 1 imported from a file
    CqvString m_file;
    int m_size = 0; // pixels of the preview's width
    bool m_blur = false;
    bool m_gray = false;
};
