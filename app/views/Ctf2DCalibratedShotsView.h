// The shot strip of the shots whose camera was calibrated when the strip
// was made: everything in the strip that lists or finds shots sees only
// those. The dialogs make a new strip each time they open, so it is never
// brought up to date.
#pragma once

#include "app/views/Ctf2DShotsView.h"

#include <cstdint>
#include <map>

class Ctf2DCalibratedShotsView : public Ctf2DShotsView {
public:
    Ctf2DCalibratedShotsView();
    ~Ctf2DCalibratedShotsView() override;
    const char* GetClassName() const override { return "Ctf2DCalibratedShotsView"; }

    CqvShot* GetShot(std::int32_t shotId) override;
    void GetShotIterator(CqvMapIterator<CqvShot*>& iterator) override;

private:
    std::map<std::int32_t, CqvShot*> calibrated; // not owned
};
