// What the command sweep needs around the running program: a prompter and a
// dialog answerer that either cancel every question and dialog or take each
// one's defaults, a recording desktop opener on PATH, and the three documents
// the commands run on (empty, modelled, calibrated with textures).
#pragma once

#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "app/CbnProgressDlg.h"
#include "app/CtfCommandHandler.h"
#include "app/CtfkKernel.h"
#include "database/CqvLocator.h"
#include "database/CqvMapIterator.h"
#include "database/CqvPointConstraint.h"
#include "kernel/CqvActionManager.h"
#include "mesh/CqvVertex.h"
#include "scene/CsgLocator.h"
#include "scene/CsgScene.h"
#include "scene/CsgTexturableColorMaterial.h"
#include "scene/CsgWorldSpace.h"
#include "toolkit/CgdModalWidget.h"
#include "toolkit/CtkDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sweeptest {

using namespace shelltest;
using Vect = CqvVect3<double>;

enum class Pass { kCancel, kAccept };

inline const char* PassName(Pass pass) {
    return pass == Pass::kCancel ? "cancelled" : "accepted";
}

// Every question is answered as the pass says: closed (Cancel, No, Abort), or
// with its set's default (OK, Yes; Retry never, so that nothing asks forever).
class PassPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int, int buttons, int, int, int, int) override {
        asked.emplace_back(text != nullptr ? text : "");
        const bool accept = pass == Pass::kAccept;
        switch (buttons) {
        case kButtonsOk:
            return kAnswerOk;
        case kButtonsOkCancel:
            return accept ? kAnswerOk : kAnswerCancel;
        case kButtonsYesNo:
            return accept ? kAnswerYes : kAnswerNo;
        case kButtonsYesNoCancel:
            return accept ? kAnswerYes : kAnswerCancel;
        case kButtonsAbortRetryIgnore:
            return accept ? kAnswerIgnore : kAnswerAbort;
        default:
            return kAnswerCancel;
        }
    }
    int Prompt(const CqvString& text, int buttonKind, int promptId) override {
        return Prompt(text.ToCharString(), kIconWarning, buttonKind, promptId, -1, 0, -1);
    }
    Pass pass = Pass::kCancel;
    std::vector<std::string> asked;
};

// Answers every dialog that shows while a command runs, from a timer that
// also fires inside the dialogs' own event loops: the program's dialogs
// (owner-drawn contents in a dialog window) and Qt's. Progress dialogs are
// left to their work. Files are only ever chosen inside the test's folder.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::string folder) : m_folder(std::move(folder)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    ~DialogAnswerer() { m_timer.stop(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // A new command: counts start again.
    void Reset(Pass pass) {
        m_pass = pass;
        answered.clear();
        stuck = false;
        m_tries.clear();
    }
    // Whether a file dialog's choice may be taken: a file in the test's folder.
    bool MayChoose(const QString& path, bool save) const {
        if (path.isEmpty() || !path.startsWith(QString::fromStdString(m_folder)))
            return false;
        const fs::path file(path.toStdString());
        return save ? !fs::is_directory(file) : fs::is_regular_file(file);
    }
    bool Accepting() const { return m_pass == Pass::kAccept && !Flooded(); }

    std::vector<std::string> answered; // the dialogs' titles, in order
    bool stuck = false;                // a dialog ignored its answers

private:
    // More dialogs than any command shows in one run: a loop; cancel from here.
    bool Flooded() const { return answered.size() > 40; }

    // One dialog a tick: an answer may run events that delete other windows.
    void Tick() {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows.emplace_back(widget);
        for (const QPointer<QWidget>& window : windows) {
            QWidget* widget = window.data();
            if (widget == nullptr || !widget->isVisible() || m_busy.count(widget) != 0)
                continue;
            if (dynamic_cast<CbnProgressDlg*>(widget) != nullptr)
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(widget)) {
                if (Answer(
                        widget, [this, dialog] { AnswerQt(dialog); }, [dialog] { dialog->reject(); }))
                    return;
                continue;
            }
            CpfWnd* wnd = CpfQtBackend::GetInstance().WindowOf(widget);
            auto* ctk = wnd != nullptr ? dynamic_cast<CtkDialog*>(wnd->GetTarget()) : nullptr;
            if (ctk != nullptr &&
                Answer(
                    widget, [this, ctk, wnd] { AnswerOwn(*ctk, wnd); }, [ctk] { ctk->EndDialog(false); }))
                return;
        }
    }
    // The answer may open further dialogs with loops of their own: the widget
    // is busy meanwhile, the others are answered from the nested ticks.
    // True when it acted. A dialog still there after its answer is answered
    // again now and then, and after a second ended as it stands.
    bool Answer(QWidget* widget, const std::function<void()>& answer, const std::function<void()>& end) {
        int& tries = m_tries[widget];
        if (++tries > 100) {
            stuck = true;
            m_tries.erase(widget);
            end();
            return true;
        }
        if (tries > 1 && tries % 10 != 0)
            return false;
        answered.push_back(widget->windowTitle().toStdString());
        QPointer<QWidget> guard(widget);
        m_busy.insert(widget);
        answer();
        m_busy.erase(widget);
        if (guard.isNull() || !guard->isVisible())
            m_tries.erase(widget);
        return true;
    }
    void AnswerQt(QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            const QStringList chosen = files->selectedFiles();
            const bool save = files->acceptMode() == QFileDialog::AcceptSave;
            if (Accepting() && !chosen.isEmpty() && MayChoose(chosen.front(), save))
                static_cast<QDialog*>(files)->accept();
            else
                files->reject();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (Accepting() && box->defaultButton() != nullptr)
                box->defaultButton()->click();
            else if (box->escapeButton() != nullptr)
                box->escapeButton()->click();
            else
                box->reject();
            return;
        }
        if (Accepting())
            dialog->accept();
        else
            dialog->reject();
    }
    void AnswerOwn(CtkDialog& dialog, CpfWnd* wnd) {
        CgdModalWidget* content = dialog.GetModalWidget();
        if (Accepting() && content != nullptr && content->GetWnd() != nullptr) {
            content->OnOk();
            return;
        }
        // As the window's close box does.
        CpfQtBackend::GetInstance().Deliver(wnd, 0x0010, 0, 0);
    }

    std::string m_folder;
    QTimer m_timer;
    Pass m_pass = Pass::kCancel;
    std::set<QWidget*> m_busy;
    std::map<QWidget*, int> m_tries;
};

// The document's content for the sweep: a mesh box of half size `half`
// around centre.
inline CsgMesh* AddBox(CtfkKernel& kernel, const Vect& centre, double half) {
    auto* mesh = new CsgMesh;
    scenetest::BuildBox(mesh->GetTopoMesh());
    CqvCollection<CqvVertex*>& vertices = mesh->GetVertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        vertices[i]->x = centre.x + half * vertices[i]->x;
        vertices[i]->y = centre.y + half * vertices[i]->y;
        vertices[i]->z = centre.z + half * vertices[i]->z;
    }
    mesh->OnPropertyChanged(-1);
    kernel.InsertEntity(mesh, false, false, -1);
    return mesh;
}

} // namespace sweeptest
