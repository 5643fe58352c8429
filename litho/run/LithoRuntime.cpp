#include "litho/run/LithoRuntime.h"

#include "litho/run/LithoImageWords.h"

namespace
{
// The host memory of a node record, which the DSP lays out alike.
constexpr int NODE_RECORD_MEMORY = 32;

BYTE* At(BYTE* pBuffer, int offset)
{
    return pBuffer ? pBuffer + offset : nullptr;
}
} // namespace

int LithoSerializeNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    if (!pNode)
        return 0;
    int bytes = SerializeInt(pBuffer, pNode->m_iId, bCountOnly);
    bytes += SerializeInt(At(pBuffer, bytes), pNode->m_iKind, bCountOnly);
    if (pEstimate)
        *pEstimate += NODE_RECORD_MEMORY;
    return bytes;
}

int LithoSerializeOptionalNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const int bytes = SerializeMarker(pBuffer, pNode != nullptr, bCountOnly);
    return bytes + LithoSerializeNode(At(pBuffer, bytes), pNode, bCountOnly, pEstimate);
}
