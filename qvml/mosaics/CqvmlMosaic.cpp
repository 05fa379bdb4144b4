/*
 * Assembles a panorama from plain attributes and six kinds of children. Stitchings, camera frames
 * and hot spots may repeat and go into lists; the panorama settings, horizon and render area have
 * one slot each, filled by the first child. In both cases AddTypedChild creates the child before
 * the typed pointer is noted.
 */
#include "qvml/mosaics/CqvmlMosaic.h"

CqvmlMosaic::CqvmlMosaic() : CxmlElement(xmlConstantTag<"MOSAIC">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlMosaic>& CqvmlMosaic::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // The defaults of 1 for gcu and gcl match the members' starting values, so a mosaic that
    // leaves them alone writes neither.
    static const TqvmlAttributeTable<CqvmlMosaic> table{
        {"n", K::Text, W::NotDefault, &CqvmlMosaic::m_mosaicName},
        {"ci", K::SignedInteger, W::NotDefault, &CqvmlMosaic::m_ci},
        {"sl", K::IndexList, W::NotDefault, &CqvmlMosaic::m_sl, 0, "", 0, true, nullptr},
        {"gcu", K::Real, W::NotDefault, &CqvmlMosaic::m_gcu, 1, "", 100, false, nullptr},
        {"gcl", K::Real, W::NotDefault, &CqvmlMosaic::m_gcl, 1, "", 100, false, nullptr},
    };
    return table;
}

void CqvmlMosaic::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlStitching* CqvmlMosaic::AddStitching()
{
    auto* child = AddTypedChild<CqvmlStitching>();
    // Appended without a test, so the position in the list is the order of the calls.
    m_stitchings.push_back(child);
    return child;
}

CqvmlCameraFrame* CqvmlMosaic::AddCameraFrame()
{
    auto* child = AddTypedChild<CqvmlCameraFrame>();
    m_cameraFrames.push_back(child);
    return child;
}

CqvmlPanorama* CqvmlMosaic::AddPanorama()
{
    auto* child = AddTypedChild<CqvmlPanorama>();
    // The caller gets the new child even when the slot is taken, so what it sets may be on a child
    // that GetPanorama does not return.
    if (!m_panorama)
        m_panorama = child;
    return child;
}

CqvmlHorizon* CqvmlMosaic::AddHorizon()
{
    auto* child = AddTypedChild<CqvmlHorizon>();
    // Keeps the first horizon, so pointers from earlier GetHorizon calls still match the slot.
    if (!m_horizon)
        m_horizon = child;
    return child;
}

CqvmlHotSpot* CqvmlMosaic::AddHotSpot()
{
    auto* child = AddTypedChild<CqvmlHotSpot>();
    // Any number of hot spots is kept, unlike the render area below.
    m_hotSpots.push_back(child);
    return child;
}

CqvmlRenderArea* CqvmlMosaic::AddRenderArea()
{
    auto* child = AddTypedChild<CqvmlRenderArea>();
    if (!m_renderArea)
        m_renderArea = child;
    return child;
}
