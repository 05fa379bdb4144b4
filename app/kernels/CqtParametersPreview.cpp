/*
 * Copies the preview settings field by field from the preferences and back. Load and Store must
 * list the same fields, or a setting would be lost on the round trip.
 */
#include "app/kernels/CqtParametersPreview.h"

#include "kernel/preferences/CqvPreferences.h"

void CqtParametersPreview::Load(const CqvPreferences& p) {
    m_makePreview = p.GetQTMakePreview();
    m_source = p.GetQTPreviewSource();
    m_file = p.GetQTPreviewFile();
    m_size = p.GetQTPreviewSize();
    m_blur = p.GetQTBlurPreview();
    m_gray = p.GetQTGrayPreview();
}

void CqtParametersPreview::Store(CqvPreferences& p) const {
    p.SetQTMakePreview(m_makePreview);
    p.SetQTPreviewSource(m_source);
    p.SetQTPreviewFile(m_file);
    p.SetQTPreviewSize(m_size);
    p.SetQTBlurPreview(m_blur);
    p.SetQTGrayPreview(m_gray);
}
