#include "formats/tiff/TiffReader.h"

#include <memory>

#include "data/ImageSTM.h"
#include "files/GraphReaderContext.h"
#include "formats/tiff/TiffDirectories.h"
#include "formats/tiff/TiffImages.h"
#include "foundation/Logger.h"

std::unique_ptr<CTiffParser> CTiffReader::Make()
{
    return std::make_unique<CTiffReader>();
}

int CTiffReader::ReadTiffFile(const CGraphReader* pReader, CCommonStreamInterface* pStream, bool bBigEndian,
                              CGraphArray* pGraphs, CGraphReaderContext* pContext)
{
    if (!pReader || !pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    auto pInfo = std::make_unique<TiffDirectoryInfo_t>();
    if (!ParseTiffDirectories(pStream, pInfo.get(), bBigEndian ? "MM" : "II*", !bBigEndian))
    {
        LogMessage("[CTiffReader::ReadTiffFile] No image directory with entries: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    const bool bMakerChannels = bBigEndian && pInfo->m_iDirectories > 1;
    int nImages = 0;
    for (int i = bMakerChannels ? 1 : 0; i < pInfo->m_iDirectories; ++i)
    {
        CImageSTM* pImage = nullptr;
        bool bVariantMissing = false;
        const int iResult =
            ReadTiffImage(pStream, &pImage, pInfo.get(), i, !bBigEndian, bMakerChannels, &bVariantMissing);
        if (iResult == 0)
        {
            ++nImages;
            if (!pReader->AddGraph(pImage, pGraphs, pContext))
                break;
            continue;
        }
        // A directory of a variant not available here leaves the others to be read.
        if (bVariantMissing)
            continue;
        if (bBigEndian)
            return GRAPH_READ_UNREADABLE;
        if (iResult != GRAPH_READ_UNREADABLE)
            return iResult;
    }
    // A file none of whose directories gives an image is refused.
    return nImages > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
}
