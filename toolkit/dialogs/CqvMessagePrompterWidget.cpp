/*
 * Builds the content of a message prompt: icon, text, optional picture, a row of buttons and an
 * optional check box. CreateContent lays it out once the widget exists and then fits the dialog
 * around it. ButtonsOf gives the buttons to create and later lets OnChildEvent turn a clicked
 * control id back into an answer. The field answer first names the default button and, once the
 * layout is done, receives the button pressed. A dialog that ends without a pressed button is
 * answered through ClosedAnswer by the prompter.
 */
#include "toolkit/dialogs/CqvMessagePrompterWidget.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/core/CqvLabel.h"

#include "image/model/CqvColor.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/win/CpfWnd.h"

#include <algorithm>

namespace {

// The catalogue text, else the given English one.
CqvString Text(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

// An answer outside the list gives an empty label.
CqvString ButtonLabel(int answer) {
    switch (answer) {
    case CqvMessagePrompter::kAnswerOk:
        return CgdModalWidget::StripMnemonics(Text(100002, "&OK"));
    case CqvMessagePrompter::kAnswerCancel:
        return CgdModalWidget::StripMnemonics(Text(100003, "&Cancel"));
    case CqvMessagePrompter::kAnswerYes:
        return CgdModalWidget::StripMnemonics(Text(100039, "&Yes"));
    case CqvMessagePrompter::kAnswerNo:
        return CgdModalWidget::StripMnemonics(Text(100040, "&No"));
    case CqvMessagePrompter::kAnswerIgnore:
        return CgdModalWidget::StripMnemonics(Text(100041, "&Ignore"));
    case CqvMessagePrompter::kAnswerRetry:
        return CgdModalWidget::StripMnemonics(Text(100042, "&Retry"));
    case CqvMessagePrompter::kAnswerAbort:
        return CgdModalWidget::StripMnemonics(Text(100043, "&Abort"));
    default:
        return CqvString();
    }
}

} // namespace

// The -1 for an unknown kind makes PaintContent draw nothing.
int CqvMessagePrompterIcon::BitmapOf(int kind) {
    switch (kind) {
    case CqvMessagePrompter::kIconError:
        return 21421;
    case CqvMessagePrompter::kIconWarning:
        return 21418;
    case CqvMessagePrompter::kIconInformation:
        return 21419;
    case CqvMessagePrompter::kIconQuestion:
        return 21420;
    default:
        return -1;
    }
}

void CqvMessagePrompterIcon::PaintContent(Cqv2DDraw* draw) {
    const int resource = BitmapOf(iconKind);
    if (!draw || resource == -1)
        return;
    const CqvBitmap bitmap(resource, kTransparent, false);
    // A resource that yields no bitmap leaves the icon's place empty.
    if (bitmap.GetWidth() <= 0)
        return;
    draw->MoveTo(0, 0);
    draw->DrawBitmapTransparent(bitmap, 0, 0);
}

CqvMessagePrompterWidget::CqvMessagePrompterWidget(int icon, int buttons, int defaultAnswer, const CqvString& text,
                                                   int pictureId, bool rememberable)
    : iconKind(icon), buttonSet(buttons), answer(defaultAnswer), message(text), picture(pictureId),
      rememberable(rememberable) {}

// The control ids here must agree with those EscapeButton returns: 1 is Cancel and 5 is Ignore. An
// unknown set has no buttons.
std::vector<CqvMessagePrompterWidget::ButtonKind> CqvMessagePrompterWidget::ButtonsOf(int buttons) {
    switch (buttons) {
    case CqvMessagePrompter::kButtonsOk:
        return {{0, CqvMessagePrompter::kAnswerOk}};
    case CqvMessagePrompter::kButtonsOkCancel:
        return {{0, CqvMessagePrompter::kAnswerOk}, {1, CqvMessagePrompter::kAnswerCancel}};
    case CqvMessagePrompter::kButtonsYesNo:
        return {{2, CqvMessagePrompter::kAnswerYes}, {3, CqvMessagePrompter::kAnswerNo}};
    case CqvMessagePrompter::kButtonsYesNoCancel:
        return {{2, CqvMessagePrompter::kAnswerYes},
                {3, CqvMessagePrompter::kAnswerNo},
                {1, CqvMessagePrompter::kAnswerCancel}};
    case CqvMessagePrompter::kButtonsRetryCancel:
        return {{4, CqvMessagePrompter::kAnswerRetry}, {1, CqvMessagePrompter::kAnswerCancel}};
    case CqvMessagePrompter::kButtonsAbortRetryIgnore:
        return {{6, CqvMessagePrompter::kAnswerAbort},
                {4, CqvMessagePrompter::kAnswerRetry},
                {5, CqvMessagePrompter::kAnswerIgnore}};
    default:
        return {};
    }
}

// The answer when the dialog closes without a button. A lone OK counts as OK and a set with Cancel
// as Cancel; Yes/No and Abort/Retry/Ignore have no neutral button, so they give kAnswerNone.
int CqvMessagePrompterWidget::ClosedAnswer(int buttons) {
    switch (buttons) {
    case CqvMessagePrompter::kButtonsOk:
        return CqvMessagePrompter::kAnswerOk;
    case CqvMessagePrompter::kButtonsOkCancel:
    case CqvMessagePrompter::kButtonsYesNoCancel:
    case CqvMessagePrompter::kButtonsRetryCancel:
        return CqvMessagePrompter::kAnswerCancel;
    default:
        return CqvMessagePrompter::kAnswerNone;
    }
}

// Gives a control id, not an answer. Abort/Retry/Ignore maps to Ignore here although ClosedAnswer
// gives none for it; a set with only OK, or with Yes and No, has no such button.
int CqvMessagePrompterWidget::EscapeButton(int buttons) {
    switch (buttons) {
    case CqvMessagePrompter::kButtonsOkCancel:
    case CqvMessagePrompter::kButtonsYesNoCancel:
    case CqvMessagePrompter::kButtonsRetryCancel:
        return 1;
    case CqvMessagePrompter::kButtonsAbortRetryIgnore:
        return 5;
    default:
        return -1;
    }
}

void CqvMessagePrompterWidget::OnCreated() {
    CgdModalWidget::OnCreated();
    CreateContent();
}

// Works from top to bottom, because the text's measured height decides where the buttons go and
// how large the dialog becomes. A child whose Create fails is deleted here, and the layout goes on
// without it.
void CqvMessagePrompterWidget::CreateContent() {
    const int gap = ClfLookAndFeelHandler::GetMetric(49);
    const int buttonWidth = ClfLookAndFeelHandler::GetMetric(36);
    const int buttonHeight = ClfLookAndFeelHandler::GetMetric(35);
    const int checkHeight = ClfLookAndFeelHandler::GetMetric(26);

    auto* icon = new CqvMessagePrompterIcon(iconKind);
    if (!icon->Create(this, CqvRect(12, 12, 44, 44), kIconId))
        delete icon;

    int column = 320;
    int pictureWidth = 0, pictureHeight = 0;
    if (picture != -1) {
        // A picture id without a bitmap shows nothing and leaves the column whole.
        const CqvBitmap bitmap(picture, CqvMessagePrompterIcon::kTransparent, false);
        if (bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
            pictureWidth = bitmap.GetWidth();
            pictureHeight = bitmap.GetHeight();
            // The picture takes its width and one gap from the text column, so its right edge
            // stays at 56 + 320 = 376. A picture 100 wide with a gap of 8 leaves a column of 212
            // and starts at 276.
            column = 320 - pictureWidth - gap;
            auto* shown = new CgdStaticString;
            shown->SetPicture(CqvBitmapInfo(picture, CqvMessagePrompterIcon::kTransparent, pictureWidth, -1));
            const int left = 56 + column + gap;
            if (!shown->Create(this, CqvString(), CqvRect(left, 12, left + pictureWidth, 12 + pictureHeight),
                               kPictureId))
                delete shown;
        }
    }

    auto* label = new CgdExtendedStatic;
    int labelTop = 12;
    if (!label->Create(this, message, CqvRect(56, labelTop, 56 + column, labelTop + 32), kMessageId)) {
        delete label;
        label = nullptr;
    }
    // The height of the icon, which is the least height of the text area.
    int height = 32;
    if (label) {
        CqvColor back;
        if (ClfLookAndFeelHandler::GetSysColor(12, back))
            label->SetBackColor(back);
        label->SetName(message);
        height = label->GetHeightForWidth(column);
        // Short text is centred against the icon: a height of 20 moves the top from 12 to 18.
        // Beside a picture it keeps the top at 12, level with the picture.
        if (height < 32) {
            if (pictureWidth == 0)
                labelTop += (32 - height) / 2;
            height = 32;
        }
        // The buttons are placed from this height, so it must cover a picture taller than the
        // text.
        if (height < pictureHeight)
            height = pictureHeight;
        label->SetRect(CqvRect(56, labelTop, 56 + column, labelTop + height), false);
    }

    const std::vector<ButtonKind> kinds = ButtonsOf(buttonSet);
    // An unknown set still reserves the width of one button, which keeps the gap count from going
    // negative.
    const int count = kinds.empty() ? 1 : static_cast<int>(kinds.size());
    // The text starts at 12, so the smallest height of 32 ends at 44 and the buttons start at 62.
    const int buttonsTop = height + 30;
    const int rowWidth = count * buttonWidth + (count - 1) * gap;
    // The wider of the text area and the button row decides, so three wide buttons can stretch the
    // dialog past the text column.
    const int width = std::max(56 + 320 + gap, rowWidth + 2 * gap);
    int contentHeight = buttonsTop + buttonHeight + 12;
    if (rememberable)
        contentHeight += checkHeight + gap;
    contentSize = CqvSize(width, contentHeight);

    // The dialog takes the content's size; the widget fills it.
    if (CpfWnd* wnd = GetWnd()) {
        // The dialog was opened before the content could be measured, so it is resized now with
        // its top left corner kept.
        if (CpfWnd* dialog = wnd->GetParent()) {
            const RECT at = dialog->GetRect();
            dialog->MoveWindow(RECT{at.left, at.top, at.left + width, at.top + contentHeight});
        }
    }
    SetSize(width, contentHeight, false);

    int x = gap + (width - rowWidth) / 2;
    for (const ButtonKind& kind : kinds) {
        auto* button = new CgdButton;
        if (!button->Create(this, ButtonLabel(kind.answer),
                            CqvRect(x, buttonsTop, x + buttonWidth, buttonsTop + buttonHeight), kind.controlId)) {
            delete button;
        } else if (kind.answer == answer) {
            // Here answer still holds the default passed to the constructor. If no button of the
            // set matches it, no default is marked and no button takes the focus.
            SetDefaultButton(kind.controlId);
            button->SetFocus();
        }
        x += buttonWidth + gap;
    }
    SetCancelButton(EscapeButton(buttonSet));

    // The line and the box are placed from the bottom edge, in the strip that checkHeight and gap
    // added to contentHeight.
    if (rememberable) {
        auto* line = new CgdSeparator;
        line->SetThickness(3);
        if (!line->Create(this, CqvRect(0, contentHeight - 27, width, contentHeight - 24), -1))
            delete line;
        auto* box = new CgdCheckBox;
        const CqvString text = buttonSet == CqvMessagePrompter::kButtonsOk ? Text(214003, "Do not show again")
                                                                          : Text(214002, "Do not ask again");
        if (!box->Create(this, text, CqvRect(gap, contentHeight - 20, width - gap, contentHeight - gap),
                         kCheckBoxId))
            delete box;
    }
    // From here on answer means the button pressed, so the default must not remain: it would read
    // as a choice the user never made.
    answer = CqvMessagePrompter::kAnswerNone;
}

void CqvMessagePrompterWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (code == kEventClick) {
        if (childId == kCheckBoxId) {
            // The box only updates the flag and leaves the dialog open; the prompter reads the
            // flag after the modal loop.
            if (auto* box = dynamic_cast<CgdButton*>(FindChild(kCheckBoxId)))
                doNotAskAgain = box->IsChecked() != 0;
            return;
        }
        for (const ButtonKind& kind : ButtonsOf(buttonSet)) {
            if (kind.controlId == childId) {
                // Stored before OnOk, since the prompter reads it once the loop has ended. Cancel
                // and No go through OnOk as well: only then does the prompter take this answer
                // instead of ClosedAnswer.
                answer = kind.answer;
                OnOk();
                return;
            }
        }
    }
    // Events other than clicks, and clicks on children that are neither the box nor a button of
    // the set, are left to the base class.
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}
