/*
 * Answers the base strip's questions about kernel, tool and painting by looking up the open
 * document at the time of the call, so no document pointer is kept here. Notifications either drop
 * thumbnails by id, for aborted loads, or go on to the base strip, and both ways end in a repaint.
 * The drop test rests on GetDraggedCamera, which unpacks what Ctf2DShotsViewTool packs when it
 * starts a drag.
 */
#include "app/views/Ctf2DShotsView.h"

#include "app/shell/CqvApplication.h"
#include "app/views/Ctf2DShotsViewTool.h"
#include "app/shell/CtfDoc.h"
#include "app/kernels/CtfkLoadAbortedNotifier.h"

#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/frames/CtkApplication.h"
#include "toolkit/core/CtkDragObject.h"

#include "database/elements/CqvElement.h"
#include "database/elements/ElementIds.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"

#include <set>

Ctf2DShotsView::Ctf2DShotsView() : controller(new CqvToolController) {
    controller->AddSecondaryTool(new Ctf2DShotsViewTool);
    autoArrange = true;
    Subscribe(CtfkLoadAbortedNotifier::kClassId);
}

Ctf2DShotsView::~Ctf2DShotsView() {
    // Subscriptions end first, so no notification arrives while the controller is being taken
    // down.
    UnsubscribeAll();
    delete controller;
    controller = nullptr;
}

CqvKernel* Ctf2DShotsView::GetKernel() {
    CtfDoc* document = GetDocument();
    return document ? static_cast<CqvKernel*>(&document->GetKernel()) : nullptr;
}

CqvPreferences* Ctf2DShotsView::GetPreferences() {
    return &CqvApplication::GetPreferences();
}

void Ctf2DShotsView::BeginLongOperation() {
    if (CtkApplication* app = CtkApplication::GetApplication())
        app->BeginWaitCursor();
}

void Ctf2DShotsView::EndLongOperation() {
    if (CtkApplication* app = CtkApplication::GetApplication())
        app->EndWaitCursor();
}

CqvTool* Ctf2DShotsView::GetTool() {
    // A null controller hands the choice back to the base strip.
    return controller ? controller : Ctf2DDiaposView::GetTool();
}

void Ctf2DShotsView::PaintIfDocument(Cqv2DDraw* draw) {
    if (GetDocument())
        Paint(draw);
}

CsgCamera* Ctf2DShotsView::GetDraggedCamera(const CqvDragObject* object) {
    const auto* drag = dynamic_cast<const CtkDragObject*>(object);
    // Elements travel as their CqvElement base, marked with the entity kind.
    if (!drag || drag->GetKind() != kEntityKind || !drag->GetPayload())
        return nullptr;
    // The static cast must name the type the sender stored, because the dynamic cast starts from
    // it. An entity that is not a camera comes out as null.
    return dynamic_cast<CsgCamera*>(static_cast<CqvElement*>(drag->GetPayload()));
}

bool Ctf2DShotsView::CanAcceptDrop(CqvDragEvent& event) {
    return GetDraggedCamera(event.GetDragObject()) != nullptr;
}

void Ctf2DShotsView::Notify(CqvNotifier& notifier) {
    if (notifier.GetClassId() == CtfkLoadAbortedNotifier::kClassId) {
        if (const auto* aborted = dynamic_cast<const CtfkLoadAbortedNotifier*>(&notifier)) {
            // A copy: removing may publish and reach this notifier again.
            const std::set<std::int32_t> ids = aborted->GetCodes();
            for (std::int32_t id : ids)
                RemoveThumbnail(id);
        }
    } else {
        Ctf2DDiaposView::Notify(notifier);
    }
    // The subscription starts in the constructor, so a notification may come before there is a
    // window.
    if (GetWnd())
        Invalidate();
}
