// The file dialog with extra options: Qt's own (non-native) file dialog that
// is also a widget container. Its filter list and chosen filter can come from
// data ids; "name|pattern|" pairs become name filters, and the default
// extension follows the chosen filter.
#pragma once

#include "toolkit/core/CqvWidgetContainer.h"

#include "foundation/text/CqvString.h"

#include <QFileDialog>

#include <cstdint>
#include <vector>

class CbnOptionFileDialog : public QFileDialog, public CqvWidgetContainer {
public:
    // A positive template id adds the controls of that dialog resource below
    // the dialog's own.
    CbnOptionFileDialog(bool open, int templateId, const CqvString& initialFolder, QWidget* parent = nullptr);

    // Appends "name|pattern|" text; answers the number of filters added so far.
    int AddFilter(const CqvString& text);
    void SetFilterDataId(std::int32_t id) { m_filterDataId = id; }
    void SetFilterIndexDataId(std::int32_t id) { m_filterIndexDataId = id; }
    void SetTitle(const CqvString& title) { m_title = title; }
    void SetOkTextId(std::int32_t id) { m_okTextId = id; }
    void SetCancelTextId(std::int32_t id) { m_cancelTextId = id; }
    const CqvString& GetFilterText() const { return m_filterText; }

    // The name filters of a "name|pattern|name|pattern|" text; patterns
    // separated by ';'. A pair without a pattern is left out.
    static QStringList NameFilters(const CqvString& filterText, std::vector<QString>* defaultSuffixes = nullptr);

    // Everything DoModal does before the dialog runs: filters (from the data
    // id when one is set), title, folder and chosen filter.
    void Prepare();
    // Prepare, then the dialog runs; 1 on OK.
    int DoModal();
    CqvString GetPathName() const;

    // The chosen filter (1 = first) changed.
    void OnFileTypeChanged(int index);

    // The container.
    void RefreshChildren(std::uint32_t mask, std::int32_t value) override;
    bool IsVisible() override { return isVisible(); }
    bool IsEnabled() override { return isEnabled(); }
    void OnCreated() override {}
    CqvWidgetServer* GetWidgetServer() override;
    CqvWidget* GetChildWidget(std::int32_t controlId) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    CqvString m_filterText;
    CqvString m_initialFolder;
    CqvString m_title;
    int m_filterCount = 0;
    std::int32_t m_filterDataId = -1;
    std::int32_t m_filterIndexDataId = -1;
    std::int32_t m_okTextId = 100002;
    std::int32_t m_cancelTextId = 100003;
    int m_templateId;
    QStringList m_nameFilters;
    std::vector<QString> m_suffixes;
};
