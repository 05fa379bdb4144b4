#include "zur/CPlxMgr.h"

#include <stdexcept>

#include "zur/WarnOwner.h"

namespace AvZur {

CPlxMgr::CPlxMgr(CPlxFeedback* feedback, CPlxExtStorage* storage)
    : m_feedback(feedback), m_storage(storage), m_polygons(this), m_points(this), m_materials(this), m_lights(this)
{
}

CPlxMgr::~CPlxMgr() = default;

void CPlxMgr::warning(const char* text)
{
    if (m_feedback)
        m_feedback->warning(this, text);
}

void CPlxMgr::checkCancel(int current, int total)
{
    if (m_feedback && !m_feedback->progress(this, current, total))
        throw std::runtime_error("Operation cancelled");
}

void WarnOwner(CPlxMgr* manager, const char* text)
{
    if (manager)
        manager->warning(text);
}

} // namespace AvZur
