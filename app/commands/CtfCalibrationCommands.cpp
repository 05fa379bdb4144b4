// The locator, constraint and calibration commands: the calibration run, the
// locators' "Used for calibration" switch, planar constraints and survey
// points on the selected locators, the confirmation before locators that the
// world space or a constraint depends on are deleted, and the deletion of the
// selected locators' markers in the shot of the active view.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CtfDoc.h"
#include "app/dialogs/CtfPlanarConstraintDialog.h"
#include "app/dialogs/CtfSurveyPointDialog.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvPointConstraint.h"
#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/graph/CsgUpdateLocatorNotifier.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kWorldSpaceQuestion = 8003500;
constexpr std::int32_t kConstraintQuestion = 8003501;
constexpr std::int32_t kTwoLocatorsMessage = 8003502;
constexpr std::int32_t kOneLocatorMessage = 8003503;
constexpr std::int32_t kPlanarTitle = 8007028;
constexpr std::int32_t kSurveyTitle = 8007031;
// The two values the switch writes to a locator's m_type. A locator can hold other values too, and
// the switch treats those as not used.
constexpr int kUsedForCalibration = 3;
constexpr int kNotUsedForCalibration = 2;
// The selection kind that has to be active before DeleteMarkersInView deletes anything.
constexpr int kSceneEntityKind = 4;

// Null stands both for no document and for a database without entities, so the callers need a
// single test before they look at the selection. The qualified GetDatabase call names the base
// class's version and bypasses any override.
CtfkKernel* KernelWithEntities(CtfDoc* doc) {
    if (doc == nullptr)
        return nullptr;
    CtfkKernel& kernel = doc->GetKernel();
    CqvMapIterator<CqvEntity*> it = kernel.CqvKernel::GetDatabase()->GetEntityIterator();
    return it.GetCount() > 0 ? &kernel : nullptr;
}

// The selected locator objects, in id order.
std::vector<CsgLocator*> SelectedLocators(CqvDatabase& database) {
    // The matches are gathered into a separate list, so callers can change or delete things
    // without an iterator over the database still being open.
    std::vector<CsgLocator*> locators;
    CqvMapIterator<CqvEntity*> it = database.GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
            if (locator->IsSelected())
                locators.push_back(locator);
    return locators;
}

// A question or a message through the prompter, never remembered.
int Ask(std::int32_t messageId, int buttons) {
    return CqvMessagePrompter::GetInstance()->Prompt(tfFormatMessage(messageId), buttons, -1);
}

// The locators' usage values as one undoable step. Each state is set by the
// locator object's id, so the step survives the objects being replaced by
// other undo steps as long as their ids come back.
class CtfLocatorUsageAction : public CqvAction {
public:
    using Values = std::vector<std::pair<std::int32_t, int>>;

    // The database is kept by reference and has to outlive the action. The two lists hold the same
    // ids with the old and the new usage, so Do and Undo differ only in the list they apply.
    CtfLocatorUsageAction(CqvDatabase& database, Values before, Values after)
        : m_database(database), m_before(std::move(before)), m_after(std::move(after)) {}

    CqvString Label() const override { return CqvString("Used for calibration"); }
    void Do() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    // An id that finds no entity, an entity that is no locator object, or one without locator data
    // is skipped, and the rest are still set. The notice goes out even when nothing matched.
    void Apply(const Values& values) {
        for (const auto& [id, usage] : values)
            if (auto* locator = dynamic_cast<CsgLocator*>(m_database.GetEntity(id)))
                if (CqvLocator* data = locator->GetLocator())
                    data->m_type = usage;
        // Outside the project file's own change tracking: a save must not miss it.
        m_database.SetModified(true);
        // Published once after the whole loop, so a listener that reads the locators sees all the
        // new values and never a half-switched selection.
        CsgUpdateLocatorNotifier notifier;
        CqvPublisher::Publish(notifier);
    }

    CqvDatabase& m_database;
    Values m_before;
    Values m_after;
};

// The world space forgetting its points, undoable with the deletion that
// asked for it: undo gives back its points, axis directions and placement.
class CtfWorldSpaceResetAction : public CqvAction {
public:
    // The points are copied here, at construction, so the action has to be built before the world
    // space is reset. Only the id is kept for the object itself, and Find looks it up anew at each
    // Do and Undo.
    CtfWorldSpaceResetAction(CqvDatabase& database, const CsgWorldSpace& worldSpace)
        : m_database(database), m_id(worldSpace.GetId()), m_before(Points::Of(worldSpace)) {}

    CqvString Label() const override { return CqvString("Reset World Space"); }
    void Do() override {
        // When the id no longer leads to a world space, the step does nothing and leaves the
        // modified flag alone.
        if (CsgWorldSpace* worldSpace = Find()) {
            worldSpace->Reset();
            m_database.SetModified(true);
        }
    }
    void Undo() override {
        if (CsgWorldSpace* worldSpace = Find()) {
            m_before.To(*worldSpace);
            m_database.SetModified(true);
        }
    }

private:
    // A plain copy of what Undo writes back. Of and To have to cover the same members: a value
    // that Reset clears and this struct lacks would stay lost after an undo.
    struct Points {
        int origin;
        int first[3];
        int second[3];
        int directions[2];
        int scale[2];
        CsgTransformParams transform;
        static Points Of(const CsgWorldSpace& w) {
            // The values are matched to the members by position. Swapping the two axis lists would
            // still compile, and would exchange the axes on undo.
            return {w.m_origin,
                    {w.m_firstAxisPoints[0], w.m_firstAxisPoints[1], w.m_firstAxisPoints[2]},
                    {w.m_secondAxisPoints[0], w.m_secondAxisPoints[1], w.m_secondAxisPoints[2]},
                    {w.m_firstAxisDirection, w.m_secondAxisDirection},
                    {w.m_scalePoints[0], w.m_scalePoints[1]},
                    w.GetTransformParams()};
        }
        void To(CsgWorldSpace& w) const {
            w.m_origin = origin;
            std::copy(std::begin(first), std::end(first), w.m_firstAxisPoints);
            std::copy(std::begin(second), std::end(second), w.m_secondAxisPoints);
            w.m_firstAxisDirection = directions[0];
            w.m_secondAxisDirection = directions[1];
            std::copy(std::begin(scale), std::end(scale), w.m_scalePoints);
            // GetTransformParams gives a reference here, so the assignment writes the placement
            // into the world space itself.
            w.GetTransformParams() = transform;
        }
    };
    CsgWorldSpace* Find() { return dynamic_cast<CsgWorldSpace*>(m_database.GetEntity(m_id)); }

    CqvDatabase& m_database;
    std::int32_t m_id;
    Points m_before;
};

// Adds the constraint and, when asked, calibrates again, as one undo step.
void AddConstraint(CtfkKernel& kernel, CqvPointConstraint* constraint, bool recalibrate) {
    // The group opens before the constraint is added and closes after the calibration, so one undo
    // takes back both. The constraint is handed to the kernel by pointer, and neither this
    // function nor its callers delete it. Both the group and the wait cursor have to be closed
    // again on every way out, so an early return added between them would leave them open.
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    kernel.BeginActionGroup(CqvString(""));
    kernel.AddGeometricConstraint(constraint);
    if (recalibrate)
        kernel.CalibrateFromCommand();
    kernel.EndActionGroup();
    backend.EndWaitCursor();
}

} // namespace

// Uses the same wait cursor and action group as AddConstraint, so that whatever the calibration
// records is undone in one go. Unlike the locator commands it does not ask for entities first: an
// open document is enough.
void CtfCommandHandler::Calibrate() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    kernel.BeginActionGroup(CqvString(""));
    kernel.CalibrateFromCommand();
    kernel.EndActionGroup();
    backend.EndWaitCursor();
}

// Each selected locator is switched by its own value, so a mixed selection is exchanged rather
// than made uniform. Usages of 3, 2 and 0 become 2, 3 and 3. Undo brings back the exact old
// values, so the third returns to 0 and not to 2.
void CtfCommandHandler::ToggleUsedForCalibration() {
    CtfkKernel* kernel = KernelWithEntities(GetDocument());
    if (kernel == nullptr)
        return;
    CqvDatabase& database = *kernel->CqvKernel::GetDatabase();
    CtfLocatorUsageAction::Values before, after;
    for (CsgLocator* locator : SelectedLocators(database))
        if (const CqvLocator* data = locator->GetLocator()) {
            // Both lists get an entry in the same pass, which keeps them in step. A selected
            // locator without data enters neither.
            before.emplace_back(locator->GetId(), data->m_type);
            after.emplace_back(locator->GetId(), data->m_type == kUsedForCalibration ? kNotUsedForCalibration
                                                                                     : kUsedForCalibration);
        }
    if (before.empty()) {
        // Nothing to switch; the views still hear of it as before.
        CsgUpdateLocatorNotifier notifier;
        CqvPublisher::Publish(notifier);
        return;
    }
    // Nothing has been written to the locators up to here; the change lies in the action's Do. The
    // lists are moved into the action, so they must not be read after this call.
    kernel->CtfkTessaformKernel::PerformAction(
        new CtfLocatorUsageAction(database, std::move(before), std::move(after)), false);
}

// Checks the selection before the dialog opens, and allocates the constraint only after the dialog
// is accepted, so a cancel leaves nothing to clean up. The axis and its value are not returned by
// Run: they are asked from the kernel afterwards, while Run itself reports only whether to
// calibrate again.
void CtfCommandHandler::DefinePlanarConstraint() {
    CtfkKernel* kernel = KernelWithEntities(GetDocument());
    if (kernel == nullptr)
        return;
    const std::vector<CsgLocator*> locators = SelectedLocators(*kernel->CqvKernel::GetDatabase());
    if (locators.size() < 2) {
        Ask(kTwoLocatorsMessage, CqvMessagePrompter::kButtonsOk);
        return;
    }
    bool recalibrate = false;
    if (!CtfPlanarConstraintDialog::Run(nullptr, recalibrate))
        return;
    auto* constraint = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    constraint->SetName(tfFormatMessage(kPlanarTitle));
    // The answer's pointer carries a small number rather than an address, so it is cast back to an
    // integer and must not be dereferenced.
    const auto type =
        reinterpret_cast<std::intptr_t>(kernel->AskValue(CqvLocatorKernel::kShareAxisId, 0).GetPointer());
    // The choice counts from 0 and the constraint's axis from 1: 0 gives 1, 1 gives 2, and 2 or
    // any other value gives 3.
    const int axis = type == 0 ? 1 : type == 1 ? 2 : 3;
    constraint->SetAxis(axis, kernel->AskValue(CqvLocatorKernel::kValue12Id, 0).GetDouble());
    // The size test above ensures at least two ids here.
    for (CsgLocator* locator : locators)
        constraint->AddLocatorId(locator->GetId());
    AddConstraint(*kernel, constraint, recalibrate);
}

// Follows the same path as the planar constraint, but needs exactly one locator: none or several
// selected gives the message and no dialog.
void CtfCommandHandler::DefineSurveyPoint() {
    CtfkKernel* kernel = KernelWithEntities(GetDocument());
    if (kernel == nullptr)
        return;
    const std::vector<CsgLocator*> locators = SelectedLocators(*kernel->CqvKernel::GetDatabase());
    if (locators.size() != 1) {
        Ask(kOneLocatorMessage, CqvMessagePrompter::kButtonsOk);
        return;
    }
    bool recalibrate = false;
    if (!CtfSurveyPointDialog::Run(nullptr, recalibrate))
        return;
    auto* constraint = new CqvPointConstraint(CqvPointConstraint::kSurveyPoint);
    constraint->SetName(tfFormatMessage(kSurveyTitle));
    constraint->AddLocatorId(locators.front()->GetId());
    double position[3];
    // Relies on the three coordinates having consecutive ids from kSurveyXId on. Renumbering one
    // of them would read a wrong value without any error.
    for (int axis = 0; axis < 3; ++axis)
        position[axis] = kernel->AskValue(CqvLocatorKernel::kSurveyXId + axis, 0).GetDouble();
    constraint->SetSurveyPoint(position[0], position[1], position[2]);
    AddConstraint(*kernel, constraint, recalibrate);
}

// False means that a question was not answered with yes and the deletion should be given up; true
// lets it go on, also when there is no document or nothing depends on the locators. One yes covers
// the whole call. Say constraints 40 and 31 use locator 12, constraint 31 also uses locator 15,
// and the world space uses neither: the question comes once, at locator 12, and then 31 and 40 are
// deleted once each.
bool CtfCommandHandler::ConfirmLocatorDeletion(const CqvCollection<CsgLocator*>& locators) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return true;
    CtfkKernel& kernel = doc->GetKernel();
    CqvDatabase& database = *kernel.CqvKernel::GetDatabase();
    CsgWorldSpace* worldSpace = kernel.CsgKernel::GetWorldSpace();
    // A set, because one constraint may hold several of the locators and must be deleted only
    // once.
    std::set<std::int32_t> constraints;
    bool confirmed = false;
    for (int i = 0; i < locators.GetCount(); ++i) {
        CsgLocator* locator = locators[i];
        // The collection may hold locators that are not selected, or null entries; neither leads
        // to a question.
        if (locator == nullptr || !locator->IsSelected())
            continue;
        const std::int32_t id = locator->GetId();
        if (!confirmed && worldSpace != nullptr && worldSpace->UsesPoint(id)) {
            if (Ask(kWorldSpaceQuestion, CqvMessagePrompter::kButtonsYesNo) != CqvMessagePrompter::kAnswerYes)
                return false;
            // From here on the constraint question is skipped, so the method can no longer answer
            // false after the world space has been reset.
            confirmed = true;
            // The action copies the points as it is built, while the world space still has them.
            kernel.CtfkTessaformKernel::PerformAction(new CtfWorldSpaceResetAction(database, *worldSpace),
                                                      false);
        }
        // Ids are only collected in this loop. Deleting a constraint here would change the list
        // under the iterator, and a later no would come after part of the work was done.
        CqvMapIterator<CqvGeometricConstraint*> it = database.GetGeometricConstraintIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (const auto* constraint = dynamic_cast<const CqvPointConstraint*>(it.GetCurrent()))
                if (constraint->HasLocator(id))
                    constraints.insert(constraint->GetId());
        // Tested after each locator, so the question comes at the first one that a constraint
        // depends on, before any constraint is deleted.
        if (!confirmed && !constraints.empty()) {
            if (Ask(kConstraintQuestion, CqvMessagePrompter::kButtonsYesNo) != CqvMessagePrompter::kAnswerYes)
                return false;
            confirmed = true;
        }
    }
    // Ascending order: the set keeps it.
    for (std::int32_t id : constraints)
        kernel.DeleteGeometricConstraint(id, true);
    return true;
}

// Deletes only when the scene entity kind is active, a camera is found, at least one locator is
// selected and that camera is locked to a shot. In all other cases nothing is deleted, but with a
// document open the views are still redrawn.
void CtfCommandHandler::DeleteMarkersInView() {
    if (CtfDoc* doc = GetDocument()) {
        CtfkKernel& kernel = doc->GetKernel();
        CqvDatabase& database = *kernel.CqvKernel::GetDatabase();
        if (database.GetActiveSelectionKind() == kSceneEntityKind) {
            CqvCollection<CsgLocator*> locators;
            for (CsgLocator* locator : SelectedLocators(database))
                locators.Add(locator);
            // Each link from view to context to camera may be missing, and a null is carried on to
            // the single camera test below.
            Ctf3DView_Itf* view = GetActive3DView();
            CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
            CsgCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
            if (camera != nullptr && locators.GetCount() > 0) {
                const CsgShotCamEditor editor(camera);
                // The shot id is asked only from a locked camera; with a free camera the markers
                // of every shot stay.
                if (editor.IsLocked())
                    kernel.DeleteMarkers(locators, editor.GetShotId());
            }
        }
        doc->GetScene()->RedrawAllViews();
    }
}
