// The part of a pane that shows several data ids at once, each with a set of
// values (for example the selected items of a list).
#pragma once

#include <cstdint>
#include <map>
#include <set>

class CqvDataControl;
class CqvWidget;
class CqvWidgetServer;

class CqvMultidataHandler {
public:
    CqvMultidataHandler() = default;
    CqvMultidataHandler(const CqvMultidataHandler&) = delete;
    CqvMultidataHandler& operator=(const CqvMultidataHandler&) = delete;
    virtual ~CqvMultidataHandler();

    virtual bool Contains(std::int32_t dataId, std::int32_t value) const;
    // With several values under the id, the working set (filled from the id's
    // set when empty) loses the value; answers whether the working set is empty.
    virtual bool RemoveValue(std::int32_t dataId, std::int32_t value);
    virtual std::int32_t GetValue(std::int32_t dataId) const;
    // Supplied by the pane: the handler's values changed.
    virtual void OnValuesChanged() = 0;
    virtual void AnswerCurrent();
    virtual void Answer(std::int32_t dataId, std::int32_t parameter) = 0;
    virtual CqvWidgetServer* GetWidgetServer() = 0;
    virtual CqvWidget* GetWidget() = 0;
    virtual CqvDataControl* GetControl() = 0;
    virtual void RefreshId(std::int32_t dataId);
    virtual void RefreshAll();

    // A new id also files the handler's widget under it at the widget server.
    void AddValue(std::int32_t dataId, std::int32_t value);
    void RemoveId(std::int32_t dataId);
    bool Handles(std::int32_t dataId) const { return m_values.count(dataId) > 0; }
    bool HasSeveral(std::int32_t dataId) const;
    // Empty when the id is not handled.
    const std::set<std::int32_t>& GetValues(std::int32_t dataId) const;

private:
    std::map<std::int32_t, std::set<std::int32_t>> m_values;
    std::set<std::int32_t> m_working;
};
