// Writes group, light and view nodes.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

class NodeInterface;

// Write picks one of these four by the interface the object answers; the group type stands for a
// plain node.
inline constexpr std::uint32_t kIFXGroupNodeBlock = 0xFFFFFF70u;
inline constexpr std::uint32_t kIFXLightNodeBlock = 0xFFFFFF71u;
inline constexpr std::uint32_t kIFXModelNodeBlock = 0xFFFFFF72u;
inline constexpr std::uint32_t kIFXViewNodeBlock = 0xFFFFFF74u;

class CIFXWriterNode : public CIFXQueuedWriter {
public:
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;

private:
    // Must run before the kind's own fields, which follow it in the stream.
    IFXRESULT WriteHead(BitStreamInterface* stream, NodeInterface* node, PaletteInterface* nodes,
                        const IFXString* name);
};
