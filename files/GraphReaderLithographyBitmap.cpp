#include <atomic>

#include "data/Graph.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/LithographyBitmapImporter.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/GuiThread.h"

namespace
{
std::atomic<CLithographyBitmapImporter*> g_pLithographyBitmapImporter{nullptr};
} // namespace

CLithographyBitmapImporter* GetLithographyBitmapImporter()
{
    return g_pLithographyBitmapImporter.load();
}

void SetLithographyBitmapImporter(CLithographyBitmapImporter* pImporter)
{
    g_pLithographyBitmapImporter.store(pImporter);
}

int CGraphReader::ReadBitmapLithographyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                            CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    CBmpFileData data;
    const bool bBitmap = ReadBmpFileData(&data, pStream);
    FreeBmpFileData(&data);
    if (!bBitmap)
    {
        LogMessage("[CGraphReader::ReadBitmapLithographyFile] Not a readable bitmap: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    CLithographyBitmapImporter* pImporter = GetLithographyBitmapImporter();
    if (!pImporter)
    {
        LogImportNotAvailable("ReadBitmapLithographyFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    // The importer asks the user for the distance between the points: only a document opening
    // on the GUI thread may ask. Thumbnails, first-graph reads and workers are refused quietly.
    if (!pContext->IsModeAll() || !IsGuiThread())
        return GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED;
    bool bFlagged = false;
    if (!pImporter->ImportLithographyBitmap(pStream->GetStreamName(), &bFlagged))
        return bFlagged ? GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED : GRAPH_READ_UNREADABLE;
    CGraph* pBlock = pImporter->CopyImportedBlock();
    if (!pBlock)
        return GRAPH_READ_UNREADABLE;
    AddGraph(pBlock, pGraphs, pContext);
    return GRAPH_READ_OK;
}
