#pragma once

#include "litho/instructions/LithoNode.h"
#include "platform/win/Types.h"

// The node record of the program image: the id, the kind and the kind's own record. The bytes
// written, or that would be with bCountOnly; *pEstimate, when given, grows by the memory the DSP
// needs to rebuild the node (32 for the record and its kind's share).
int LithoSerializeNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
// The present marker and the node record, or the absent marker alone for a null node.
int LithoSerializeOptionalNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
