// Changes the cameras of shots at one frame: new parameters per shot, the
// old ones read again before each do. Its validation announces the settled
// change and keeps the step only when it is to be recorded (an interactive
// change may leave no step).
#pragma once

#include "foundation/cameras/CqvCameraParameters.h"
#include "shots/CshotKernelAction.h"

#include <cstdint>
#include <map>

class CshotChangeCameraAction : public CshotKernelAction {
public:
    using CameraMap = std::map<std::int32_t, CqvCameraParameters>;

    CshotChangeCameraAction(int frame, CameraMap parameters);

    void Prepare(bool redoing) override;
    void Do() override;
    std::int32_t Validate(bool redoing) override;
    void Undo() override;
    void Redo() override { Do(); }

    void SetRecord(bool record) { m_record = record; }
    bool GetRecord() const { return m_record; }
    void SetNewParameters(const CameraMap& parameters) { m_new = parameters; }
    const CameraMap& GetNewParameters() const { return m_new; }

private:
    int m_frame;
    bool m_record = true;
    CameraMap m_new;
    CameraMap m_old;
};
