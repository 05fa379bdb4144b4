// The multi-resolution mesh author: simplifies a mesh by least-cost edge
// collapses under quadric error matrices and records every collapse as a
// resolution change, lowest resolution first.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/author/MRMAuthorInterface.h"

#include <atomic>
#include <map>
#include <memory>

class CIFXMRMAuthor : public IFXComponentT<MRMAuthorInterface> {
public:
    // Live generations an author keeps at once.
    static constexpr std::uint32_t kGenerationSlots = 10000;

    ~CIFXMRMAuthor() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Stop() override;
    IFXRESULT Generate(const Imesh* mesh, const MultiResolutionParams* params, GenerationResult** out) override;
    IFXRESULT FreeOutput(GenerationResult* result) override;

private:
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::map<std::uint32_t, std::unique_ptr<GenerationResult>> m_outputs;
};
