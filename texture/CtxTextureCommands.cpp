#include "texture/CtxTextureCommands.h"

CtxTextureCommands::CtxTextureCommands(CsgKernel& kernel) : m_kernel(kernel) {}

CtxTextureCommands::~CtxTextureCommands() = default;
