/*
 * Links command ids, catalogue messages and menu captions. RegisterCommandMessages supplies
 * default texts under the message ids that CommandToMessage yields for the standard commands.
 * RelabelMenu goes from an action's command id through the same mapping to a label and an
 * accelerator, and descends into sub-menus. The texts are shared through the single message
 * catalogue, so the defaults must be registered before a menu is relabelled if they are to appear
 * in it.
 */
#include "toolkit/frames/tkMenus.h"

#include "toolkit/core/CqvLabel.h"

#include "foundation/text/CqvMessageServer.h"

#include <QAction>
#include <QMenu>

#include <map>

namespace {

struct StandardCommand {
    std::int32_t command;
    std::int32_t message;
    const char* text;
};

// Each text has three parts separated by newlines, the first with the ampersand that marks the
// menu mnemonic.
constexpr StandardCommand kStandard[] = {
    {57600, 100008, "&New\nCreate a new document\nNew"},
    {57601, 100009, "&Open...\nOpen an existing document\nOpen"},
    {57602, 100010, "&Close\nClose the active document\nClose"},
    {57603, 100011, "&Save\nSave the active document\nSave"},
    {57604, 100012, "Save &As...\nSave the active document with a new name\nSave As"},
    {57634, 100029, "&Copy\nCopy the selection and put it on the Clipboard\nCopy"},
    {57635, 100030, "Cu&t\nCut the selection and put it on the Clipboard\nCut"},
    {57637, 100031, "&Paste\nInsert Clipboard contents\nPaste"},
    {57632, 100046, "&Delete\nErase the selection\nErase"},
    {57642, 100047, "Select &All\nSelect the entire document\nSelect All"},
    {57643, 100032, "&Undo\nUndo the last action\nUndo"},
    {57644, 100033, "&Redo\nRedo the previously undone action\nRedo"},
    {57664, 100036, "&About...\nDisplay program information, version number and copyright\nAbout"},
    {57665, 100037, "E&xit\nQuits the application, prompts to save documents\nExit"},
    {59392, 100034, "&ToolBar\nShow or hide the toolbar\nToggle ToolBar"},
    {59393, 100035, "&Status Bar\nShow or hide the status bar\nToggle StatusBar"},
    {802, 100006, "Full screen toolbar\nShows or hides the full screen toolbar\nFull screen toolbar"},
    {815, 100007, "&Full Screen\nToggles Full Screen mode on and off\nToggle Full Screen"},
};

constexpr std::int32_t kIdleMessage = 100005;

// Recent files 1 to 16.
constexpr std::int32_t kFirstRecentCommand = 57616;
// The sixteen messages run from 100013 to 100028 and the commands from 57616 to 57631, so both
// ranges end just before ids used in kStandard. A larger kRecentCount would run into those.
constexpr std::int32_t kFirstRecentMessage = 100013;
constexpr int kRecentCount = 16;

// Built once, on the first call, and only read afterwards. Command 57618, the third recent file,
// maps to 100015.
const std::map<std::int32_t, std::int32_t>& Table() {
    static const std::map<std::int32_t, std::int32_t> table = [] {
        std::map<std::int32_t, std::int32_t> t;
        for (const StandardCommand& c : kStandard)
            t[c.command] = c.message;
        for (int i = 0; i < kRecentCount; ++i)
            t[kFirstRecentCommand + i] = kFirstRecentMessage + i;
        return t;
    }();
    return table;
}

QString ToQString(const CqvString& s) {
    // The length is passed along, so the conversion does not depend on a terminating zero.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.GetData()), s.GetLength());
}

// The leading decimal number of a caption, 0 when it has none.
int LeadingNumber(const QString& caption) {
    const QString trimmed = caption.trimmed();
    qsizetype end = 0;
    // Nine digits at most keep the number within an int: 999999999 fits, while ten digits might
    // not. "120 Tools" gives 120.
    while (end < trimmed.size() && end < 9 && trimmed[end].isDigit())
        ++end;
    return end == 0 ? 0 : trimmed.left(end).toInt();
}

} // namespace

std::int32_t CommandToMessage(std::int32_t commandId) {
    const auto& table = Table();
    const auto it = table.find(commandId);
    return it == table.end() ? commandId : it->second;
}

void RegisterCommandMessages() {
    CqvMessageServer& catalogue = CqvMessageServer::GetInstance();
    CqvString existing;
    const auto add = [&](std::int32_t id, const char* text) {
        // An id that already has a text is left alone.
        if (!catalogue.FindMessage(id, existing))
            catalogue.SetMessage(id, CqvString(text));
    };
    for (const StandardCommand& c : kStandard)
        add(c.message, c.text);
    add(kFirstRecentMessage, "Recent File\nOpen this document");
    // Starts at 1 because the first recent file has its own text above.
    for (int i = 1; i < kRecentCount; ++i)
        add(kFirstRecentMessage + i, "#\nOpen this document");
    // The idle prompt of the frame's status bar.
    add(kIdleMessage, "Ready");
}

bool RelabelMenu(QMenu* menu) {
    if (!menu)
        return true;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // A sub-menu's id is taken from the number at the start of its caption, not from the
        // action's data. The action and the menu title are set together to keep them alike.
        if (QMenu* sub = action->menu()) {
            const int id = LeadingNumber(action->text());
            CqvString label;
            if (id > 0 && CqvLabel::GetMenuLabel(id, label) && !label.IsEmpty()) {
                action->setText(ToQString(label));
                sub->setTitle(ToQString(label));
            }
            // Runs even if the sub-menu's own caption had no number or label, so its items are
            // still reached.
            RelabelMenu(sub);
            continue;
        }
        bool isNumber = false;
        // An action without data, or with data that is no number, leaves isNumber false and keeps
        // its caption.
        const int id = action->data().toInt(&isNumber);
        if (!isNumber || id <= 0)
            continue;
        const std::int32_t message = CommandToMessage(id);
        CqvString label;
        if (!CqvLabel::GetMenuLabel(message, label) || label.IsEmpty())
            continue;
        QString text = ToQString(label);
        // Drops any shortcut inside the label, since one is appended below and would otherwise
        // appear twice.
        if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0)
            text.truncate(tab);
        CqvString accelerator;
        QString shortcut;
        if (CqvLabel::GetAccelerator(message, accelerator) && !accelerator.IsEmpty()) {
            shortcut = ToQString(accelerator);
        } else {
            // Without a catalogue accelerator the old caption's shortcut survives: "Store\tCtrl+S"
            // with the label "&Save" becomes "&Save\tCtrl+S".
            const QString old = action->text();
            if (const qsizetype tab = old.lastIndexOf(QLatin1Char('\t')); tab >= 0)
                shortcut = old.mid(tab + 1);
        }
        action->setText(text + QLatin1Char('\t') + shortcut);
    }
    return true;
}
