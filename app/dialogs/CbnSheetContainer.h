// A widget that owns property sheets under integer keys and shows at most one
// of them, filling its client area. A sheet's window is made the first time
// it is shown; the sheets go with the container.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include <cstdint>
#include <map>
#include <memory>

class CbnPageContainer;
class QWidget;

class CbnSheetContainer : public CgdWidget {
public:
    CbnSheetContainer();
    ~CbnSheetContainer() override;
    const char* GetClassName() const override { return "CbnSheetContainer"; }

    // Owns the sheet from here on; a sheet under the same key goes first.
    void AddSheet(std::int32_t key, CbnPageContainer* sheet);
    void RemoveSheet(std::int32_t key);
    void RemoveAllSheets();
    CbnPageContainer* GetSheet(std::int32_t key) const;
    CbnPageContainer* GetCurrentSheet() const { return GetSheet(m_currentKey); }
    std::int32_t GetCurrentKey() const { return m_currentKey; }
    std::size_t GetSheetCount() const { return m_sheets.size(); }

    // Shows the sheet of the key and hides the one shown (-1: none shown);
    // the keyboard focus stays where it was.
    virtual void ShowSheet(std::int32_t key);
    // Fits the shown sheet to the client area.
    virtual void Layout();
    // The shown sheet's active page reads its values again.
    void RefreshCurrentSheet();

    void OnSized(int width, int height) override;

    // The window the sheets are children of: the container's own once the
    // window layer has realised it; a test may give another one.
    QWidget* GetSheetParent() const;
    void SetSheetParent(QWidget* parent) { m_sheetParent = parent; }

protected:
    void OnDestroy() override;

private:
    // Makes the sheet's window a child of the container's.
    void CreateSheetWindow(CbnPageContainer* sheet);

    std::int32_t m_currentKey = -1;
    std::map<std::int32_t, std::unique_ptr<CbnPageContainer>> m_sheets;
    QWidget* m_sheetParent = nullptr;
};
