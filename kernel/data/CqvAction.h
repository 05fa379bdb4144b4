// One undoable change of the document. The action manager runs it (prepare,
// do, validate), keeps it for undo and redo, and owns it from the moment it is
// performed.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvActionHandler;
class CqvActionManager;

class CqvAction {
public:
    // States.
    static constexpr std::int32_t kCreated = 1;
    static constexpr std::int32_t kReady = 2; // interactive: done at once, committed later
    static constexpr std::int32_t kPrepared = 3;
    static constexpr std::int32_t kDone = 4;
    static constexpr std::int32_t kKept = 5;
    static constexpr std::int32_t kHistoryCleared = 6;
    static constexpr std::int32_t kDiscarded = 7;

    // Answers of Validate.
    static constexpr std::int32_t kKeep = 0;
    static constexpr std::int32_t kClearHistory = 1;
    static constexpr std::int32_t kDiscard = 2;

    CqvAction() = default;
    CqvAction(const CqvAction&) = delete;
    CqvAction& operator=(const CqvAction&) = delete;
    virtual ~CqvAction();

    // "class " and the class name.
    virtual CqvString TypeName() const;
    // The catalogue text of the label id, else made from the class name: the
    // prefix and the word Action dropped, words split at capitals.
    virtual CqvString Label() const;
    virtual void Prepare(bool redoing);
    virtual void Do();
    // 0 keep, 1 clear the whole history, 2 discard.
    virtual std::int32_t Validate(bool redoing);
    virtual void Undo();
    // Prepare(true), Do(), Validate(true).
    virtual void Redo();

    void SetReady() { m_state = kReady; }
    // Validate(false), then the state of its answer.
    void RunValidate();

    CqvActionHandler* GetHandler() const { return m_handler; }
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetGroupNumber() const { return m_group; }
    std::int32_t GetSubTransactionNumber() const { return m_subTransaction; }
    std::int32_t GetLabelId() const { return m_labelId; }
    void SetLabelId(std::int32_t messageId) { m_labelId = messageId; }

private:
    friend class CqvActionManager;

    CqvActionHandler* m_handler = nullptr;
    std::int32_t m_state = kCreated;
    std::int32_t m_group = 0;
    std::int32_t m_subTransaction = 0;
    std::int32_t m_labelId = -1;
};
