/*
 * Gathers the element ids of a texture's listed shots into a set, so null entries are skipped and
 * a shot listed twice gives one id.
 */
#include "scene/drawing/CsgFileTextureExtracted.h"

#include "database/shots/CqvShot.h"

CsgFileTextureExtracted::CsgFileTextureExtracted() = default;

CsgFileTextureExtracted::~CsgFileTextureExtracted() = default;

std::set<int> CsgFileTextureExtracted::GetShotIds() const {
    std::set<int> ids;
    for (int i = 0; i < m_shots.GetCount(); ++i)
        if (m_shots[i] != nullptr)
            ids.insert(m_shots[i]->GetId());
    return ids;
}
