// The content of one prompt window: icon, message, optional picture, the
// buttons of a button set and, for a prompt that can be remembered, the
// "Do not ask again" box.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include "image/model/CqvColor.h"

#include <vector>

// Draws the picture of its kind of prompt.
class CqvMessagePrompterIcon : public CgdWidget {
public:
    // The pictures' transparent colour.
    static inline const CqvColor kTransparent{255, 0, 255};

    explicit CqvMessagePrompterIcon(int kind) : iconKind(kind) {}
    // The bitmap resource of a kind, -1 for a kind without one.
    static int BitmapOf(int kind);
    const char* GetClassName() const override { return "CqvMessagePrompterIcon"; }
    int GetIconKind() const { return iconKind; }
    void PaintContent(Cqv2DDraw* draw) override;
    void UpdateValue() override {}
    bool StoreValue() override { return false; }

private:
    int iconKind;
};

class CqvMessagePrompterWidget : public CgdModalWidget {
public:
    static constexpr int kCheckBoxId = 7;
    static constexpr int kIconId = 8;
    static constexpr int kMessageId = 9;
    static constexpr int kPictureId = 10;

    CqvMessagePrompterWidget(int icon, int buttons, int defaultAnswer, const CqvString& text, int pictureId,
                             bool rememberable);
    const char* GetClassName() const override { return "CqvMessagePrompterWidget"; }

    int GetAnswer() const { return answer; }
    bool IsDoNotAskAgainChecked() const { return doNotAskAgain; }
    // Content width and height once built.
    CqvSize GetContentSize() const { return contentSize; }

    // The buttons of a set in their order: control id and answer.
    struct ButtonKind {
        int controlId;
        int answer;
    };
    static std::vector<ButtonKind> ButtonsOf(int buttons);
    // The answer of a window closed without a button.
    static int ClosedAnswer(int buttons);
    // The control id of the set's Escape button, -1 when none.
    static int EscapeButton(int buttons);

    void CreateContent();
    void OnCreated() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

private:
    int iconKind;
    int buttonSet;
    int answer;
    CqvString message;
    int picture;
    bool rememberable;
    bool doNotAskAgain = false;
    CqvSize contentSize;
};
