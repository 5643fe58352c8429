#include <atomic>

#include "data/Graph.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/LithographyTextCompiler.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

// Lithography programs saved as text, compiled into their instruction block.
namespace
{
std::atomic<LithographyTextCompiler_t> g_pLithographyTextCompiler{nullptr};
} // namespace

LithographyTextCompiler_t GetLithographyTextCompiler()
{
    return g_pLithographyTextCompiler.load();
}

void SetLithographyTextCompiler(LithographyTextCompiler_t pCompiler)
{
    g_pLithographyTextCompiler.store(pCompiler);
}

int CGraphReader::ReadLithographyScriptFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const LithographyTextCompiler_t pCompiler = GetLithographyTextCompiler();
    if (!pCompiler)
    {
        LogImportNotAvailable("ReadLithographyScriptFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    CString text;
    pStream->SeekToBegin();
    if (!ReadStreamToString(pStream, &text) || text.IsEmpty())
        return RefuseForeignFile("ReadLithographyScriptFile", pStream->GetFileName(), "it holds no text");
    // A last line without its end compiles as if it had one.
    text += "\r\n";
    CGraph* pBlock = pCompiler(text);
    if (!pBlock)
        return RefuseForeignFile("ReadLithographyScriptFile", pStream->GetFileName(), "it does not compile");
    AddGraph(pBlock, pGraphs, pContext);
    return GRAPH_READ_OK;
}
