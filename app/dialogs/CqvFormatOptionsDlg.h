// The options dialogs of the output formats (QuickTime and QuickTime VR
// movies, PNG, TGA, TIFF, Shockwave 3D): modal dialogs whose controls are
// bound to the format's values in the preferences (or in the movie settings),
// each labelled from the catalogue. OK applies the format's command, which
// stores the values and saves the preferences; Cancel leaves them as they
// were. The JPEG options have a widget of their own, reached through a hook.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CpfWnd;
class CtkDialog;

class CqvFormatOptionsDlg {
public:
    // One line of a dialog: a heading, or a control bound to a value.
    struct Row {
        enum Kind { kHeading, kCheck, kSlider, kChoice, kInteger, kReal, kDefaultButton, kList };
        Kind kind;
        std::int32_t labelId; // catalogue text of the label (0: none)
        std::int32_t dataId;  // the bound value, or the reset action of a default button
        // A slider's range and the texts at its ends.
        int minimum = 0;
        int maximum = 0;
        std::int32_t lowLabelId = 0;
        std::int32_t highLabelId = 0;
        // The buttons of a choice: value and catalogue text.
        std::vector<std::pair<int, std::int32_t>> choices = {};
        // A drop-down's rows: a list id of the same values; the value is the
        // picked row's key as a pointer.
        std::int32_t listId = 0;
    };

    // The dialog's controls under an OK and a Cancel button.
    class Widget : public CgdModalWidget {
    public:
        explicit Widget(std::vector<Row> rows) : m_rows(std::move(rows)) {}
        const char* GetClassName() const override { return "CqvFormatOptionsWidget"; }
        void OnCreated() override;
        // The controls show the values they are bound to.
        void AfterCreate() override;
        const std::vector<Row>& GetRows() const { return m_rows; }
        // The control of a value (first of a choice's buttons); null when none.
        CgdWidget* FindControl(std::int32_t dataId, int choice = -1) const;

    private:
        std::vector<Row> m_rows;
        std::vector<std::pair<std::pair<std::int32_t, int>, CgdWidget*>> m_controls;
    };

    // The format's command (the group the controls belong to), the title
    // text and the rows.
    CqvFormatOptionsDlg(std::int32_t command, std::int32_t titleId, std::vector<Row> rows, CpfWnd* parent);
    virtual ~CqvFormatOptionsDlg();

    // Shows the dialog with the format's stored values and waits: 1 OK, 0
    // Cancel, -1 when the dialog could not be shown.
    int DoModal();

    std::int32_t GetCommand() const { return m_command; }
    std::int32_t GetTitleId() const { return m_titleId; }

    // Called once each dialog runs (tests answer it from here).
    using ShownHook = std::function<void(Widget&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

    // The dialog of a format code (0 QuickTime, 1 QTVR, 3 PNG, 4 TGA, 5 TIFF,
    // 6 Shockwave 3D); null for JPEG and every other code.
    static std::unique_ptr<CqvFormatOptionsDlg> Make(int format, CpfWnd* parent);

    // The JPEG options: the JPEG options window, unless a runner is set in
    // its place (tests count the runs).
    using JPEGOptionsRunner = std::function<void()>;
    static void SetJPEGOptionsRunner(JPEGOptionsRunner runner);
    static void RunJPEGOptions();

private:
    std::int32_t m_command;
    std::int32_t m_titleId;
    std::vector<Row> m_rows;
    CpfWnd* m_parent;
};

class CqvQTOptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvQTOptionsDlg(CpfWnd* parent);
};

class CqvQTVROptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvQTVROptionsDlg(CpfWnd* parent);
};

class CqvPNGOptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvPNGOptionsDlg(CpfWnd* parent);
};

class CqvTGAOptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvTGAOptionsDlg(CpfWnd* parent);
};

class CqvTIFFOptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvTIFFOptionsDlg(CpfWnd* parent);
};

class CqvSW3DOptionsDlg : public CqvFormatOptionsDlg {
public:
    explicit CqvSW3DOptionsDlg(CpfWnd* parent);
};
