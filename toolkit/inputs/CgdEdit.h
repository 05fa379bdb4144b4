// The owner-drawn single-line text field and the base of the typed edits:
// caret, selection and horizontal scrolling, editing by keys, mouse and
// clipboard through an optional validator, an optional range and step, a
// spin button at its right end, and the typed value committed to its data id.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/core/CtkWindowKind.h"

#include <cstdint>
#include <memory>

class CqvValidator;

class CgdEdit : public CgdWidget, public CtkWindowKind {
public:
    // Style bits of edits.
    static constexpr std::uint32_t kReadOnly = 0x4000;
    static constexpr std::uint32_t kLocked = 0x8000;
    // The standard edit commands.
    static constexpr int kCommandCut = 57635;
    static constexpr int kCommandCopy = 57634;
    static constexpr int kCommandPaste = 57637;
    static constexpr int kCommandDelete = 57632;
    static constexpr int kCommandSelectAll = 57642;
    static constexpr int kEditMenu = 816;
    static constexpr int kSpinButtonId = 1;
    static constexpr std::uint32_t kBlinkTimer = 0;

    CgdEdit();
    ~CgdEdit() override;
    const char* GetClassName() const override { return "CgdEdit"; }
    Kind GetWindowKind() const override { return kEdit; }

    // The typed value.
    virtual void SetValue(double value);
    virtual double GetValue();
    virtual bool Validate();
    virtual double GetExtraValue() { return 0.0; }
    virtual void EditHook() {}
    virtual CgdWidget* CreateSpinButton();
    virtual void ReadControlValue() = 0;
    virtual void WriteControlValue() = 0;
    virtual void OnTextChanged();

    void SetValidator(CqvValidator* newValidator);
    CqvValidator* GetValidator() const { return validator.get(); }
    void SetRange(double min, double max);
    void SetMinimum(double min);
    void SetMaximum(double max);
    double GetMinimum() const { return minimum; }
    double GetMaximum() const { return maximum; }
    bool HasRange() const { return !(minimum == -1.0 && maximum == -1.0); }
    bool ClampToRange(double& value) const;
    void SetStep(double value) { step = value; }
    double GetStep() const { return step; }
    void SetDragFactor(double value) { dragFactor = value; }
    double GetDragFactor() const { return dragFactor; }
    void Increment();
    void Decrement();
    void SetReadOnly(bool on);
    void SetLocked(bool on);
    bool IsReadOnly() const { return (style & (kReadOnly | kLocked)) != 0; }
    void SetWantsSpinButton(bool on) { wantsSpinButton = on; }
    bool WantsSpinButton() const { return wantsSpinButton; }
    void SetCommitOnChange(bool on) { editFlags = on ? (editFlags | 1u) : (editFlags & ~1u); }
    bool CommitsOnChange() const { return (editFlags & 1u) != 0; }
    void SetSelection(int anchor, int end);
    void GetSelection(int& anchor, int& end) const {
        anchor = selectionAnchor;
        end = selectionEnd;
    }
    int GetCaret() const { return caret; }
    const CqvString& GetCommittedText() const { return committedText; }
    CgdWidget* GetSpinButton() const { return spinButton; }
    void SelectAll();
    void SelectNone();
    void Cut();
    void Copy();
    void Paste();
    bool DeleteSelection();
    void Clear();
    void RedrawWithCaret();
    // Text geometry in logical (scrolled) pixels.
    int CaretToX(int index);
    int XToCaret(int x);
    void UpdateTextExtent();
    void ScrollCaretIntoView();
    // The text as typed in: a validator refusal leaves everything as it was.
    bool AcceptText(const CqvString& candidate);

    // Widget base.
    void SetName(const CqvString& text) override;
    void SetReportsHover(bool on) override;
    void UpdateLayout() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void GetClientRect(CqvRect& rect) const override;
    void OnGotFocus(CqvPane* other) override;
    void OnLostFocus(CqvPane* other) override;
    void OnTimer(std::uint32_t timerId) override;

    // Widget interface.
    bool SelectAllText() override;
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;
    bool ExecuteCommand(std::int32_t commandId, std::int32_t parameter) override;
    bool UpdateCommand(std::int32_t commandId, std::int32_t parameter) override;
    void CommandHook() override;

    // 2-D area.
    void OnAttaching() override;
    void OnAttached() override;
    void OnSized(int width, int height) override;
    void OnDestroying() override;
    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw* draw) override;

    // Tool.
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return kEditMenu; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent&) override {}
    void OnAutoRepeat(const CqvToolEvent&) override {}
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override { OnKeyDown(event); }
    void OnChar(const CqvToolEvent& event) override;
    void OnCharRepeat(const CqvToolEvent& event) override { OnChar(event); }
    void Paint(Cqv2DDraw* draw) override { PaintContent(draw); }

protected:
    void Commit() { SendToServer(); }
    void Backspace();
    void ForwardDelete();
    void DrawCaret(Cqv2DDraw* draw);
    // The spin button's box inside the widget's own client rectangle.
    bool GetSpinButtonBox(CqvRect& box) const;
    // Moves an index off the middle of a surrogate pair (towards the start).
    int Boundary(int index) const;
    int PreviousBoundary(int index) const;
    int NextBoundary(int index) const;

    CqvString committedText;
    double step = 1.0;
    double dragFactor = 1.0;
    std::unique_ptr<CqvValidator> validator;
    double minimum = -1.0;
    double maximum = -1.0;
    int textMargin = 1;
    int caret = 0;
    int selectionAnchor = 0;
    int selectionEnd = 0;
    bool caretOnNextPaint = false;
    int pressCaret = 0;
    std::uint32_t editFlags = 0;
    bool wantsSpinButton = true;
    CgdWidget* spinButton = nullptr;
    // The first half of a surrogate pair typed in, until its second half comes.
    char16_t pendingHighSurrogate = 0;
};
