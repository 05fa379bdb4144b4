// The resolution records of a multi-resolution authoring mesh and the face
// updates they share out among themselves.
#pragma once

#include "converters/w3d/author/AuthorUpdateRecordGroupInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <memory>

// The faceUpdates pointer set in a record points into m_updates, and RecordAt returns a pointer
// into m_records, so both are valid only until the next Allocate or Deallocate. m_handedOut counts
// the updates already given to records and stays at or below m_updateCount.
class CIFXAuthorUpdateRecordGroup : public IFXComponentT<AuthorUpdateRecordGroupInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Allocate(std::uint32_t recordCount, std::uint32_t faceUpdateCount) override;
    IFXRESULT Deallocate() override;
    std::uint32_t RecordCount() override { return m_recordCount; }
    ResolutionRecord* RecordAt(std::uint32_t index) override;
    IFXRESULT AssignFaceUpdates(std::uint32_t index) override;
    std::uint32_t ApplyResolution(AuthorMeshGroupInterface* group, std::uint32_t target) override;

private:
    std::unique_ptr<ResolutionRecord[]> m_records;
    std::unique_ptr<FaceUpdate[]> m_updates;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_updateCount = 0;
    std::uint32_t m_handedOut = 0;
};
