/*
 * Takes the calibrated shots out of the database once, at construction, into a map by id, and
 * answers later lookups and iterations from that map alone.
 */
#include "app/views/Ctf2DCalibratedShotsView.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/kernels/CqvKernel.h"

Ctf2DCalibratedShotsView::Ctf2DCalibratedShotsView() {
    CqvKernel* kernel = GetKernel();
    // Without a kernel the map stays empty, and GetShot then answers null for every id.
    if (!kernel)
        return;
    CqvMapIterator<CqvShot*> it = kernel->GetDatabase()->GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        CqvShot* shot = it.GetCurrent();
        if (shot->GetCamera().IsCalibrated())
            calibrated[shot->GetId()] = shot;
    }
}

Ctf2DCalibratedShotsView::~Ctf2DCalibratedShotsView() = default;

CqvShot* Ctf2DCalibratedShotsView::GetShot(std::int32_t shotId) {
    const auto found = calibrated.find(shotId);
    return found == calibrated.end() ? nullptr : found->second;
}

void Ctf2DCalibratedShotsView::GetShotIterator(CqvMapIterator<CqvShot*>& iterator) {
    iterator = CqvMapIterator<CqvShot*>(calibrated);
}
