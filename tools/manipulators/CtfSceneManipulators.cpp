/*
 * Builds the scene's manipulators and files six of them in the document's database, then takes the
 * same six out again when destroyed. The gizmo's material is owned too but is not filed. The pin
 * and gizmo pointers start at the owned instances and may later be set to others, while filing and
 * removal stay with the owned ones.
 */
#include "tools/manipulators/CtfSceneManipulators.h"

#include "database/document/CqvDatabase.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfCameronutMaterial.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/manipulators/CtfTRSlockManip.h"

CtfSceneManipulators::CtfSceneManipulators(CqvDatabase* database)
    : m_database(database), m_translate(std::make_unique<CtfManipTranslate>()),
      m_rotate(std::make_unique<CtfManipRotate>()), m_scale(std::make_unique<CtfManipScale>()),
      m_snap(std::make_unique<CtfSnapManip>()), m_ownPin(std::make_unique<CtfTRSlockManip>()),
      m_ownGizmo(std::make_unique<CtfCameronutManip>()), m_gizmoMaterial(std::make_unique<CtfCameronutMaterial>()) {
    // Both replaceable pointers are set whether or not there is a database, so their getters work
    // without one as well.
    m_pin = m_ownPin.get();
    m_ownPin->SetName(CqvString("TRS Manip"));
    m_gizmo = m_ownGizmo.get();
    if (m_database == nullptr)
        return;
    for (CtfManip* manip : {static_cast<CtfManip*>(m_translate.get()), static_cast<CtfManip*>(m_rotate.get()),
                            static_cast<CtfManip*>(m_scale.get()), static_cast<CtfManip*>(m_snap.get()),
                            static_cast<CtfManip*>(m_ownPin.get()), static_cast<CtfManip*>(m_ownGizmo.get())})
        m_database->AddEntity(manip, false);
}

CtfSceneManipulators::~CtfSceneManipulators() {
    if (m_database == nullptr)
        return;
    // This body runs before the unique_ptr members are destroyed, so the entries go while the
    // manipulators still exist. An entry is removed only if its id still leads to this very
    // object; an id that now finds nothing or another entity is left alone.
    for (CtfManip* manip : {static_cast<CtfManip*>(m_translate.get()), static_cast<CtfManip*>(m_rotate.get()),
                            static_cast<CtfManip*>(m_scale.get()), static_cast<CtfManip*>(m_snap.get()),
                            static_cast<CtfManip*>(m_ownPin.get()), static_cast<CtfManip*>(m_ownGizmo.get())})
        if (m_database->GetEntity(manip->GetId()) == manip)
            m_database->RemoveEntity(manip->GetId(), false);
}

CtfCameronutManip* CtfSceneManipulators::GetCameronut() const {
    return dynamic_cast<CtfCameronutManip*>(m_gizmo);
}

CtfManipTransformGeneral* CtfSceneManipulators::GetShownTransformManip() const {
    // The order of the list sets the priority: with rotate and scale both active, rotate is
    // returned.
    for (CtfManipTransformGeneral* manip : {static_cast<CtfManipTransformGeneral*>(m_translate.get()),
                                            static_cast<CtfManipTransformGeneral*>(m_rotate.get()),
                                            static_cast<CtfManipTransformGeneral*>(m_scale.get())})
        if (manip->IsActive())
            return manip;
    return nullptr;
}
