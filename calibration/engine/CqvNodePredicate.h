// A test on a graph node, handed to the function objects that write
// interpolated values (null nodes included).
#pragma once

class CqvENode;

using CqvNodePredicate = bool (*)(CqvENode* node);
