#include <vector>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicLayout.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

int CGraphReader::ReadHeuristicConfigurationFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::vector<HeuristicConfiguration_t> configs;
    FindConfigurationsForExtension(GetFileExtension(pStream->GetFileName()), &configs);
    const int iFirst = pGraphs->GetSize();
    for (const HeuristicConfiguration_t& config : configs)
        for (int i = 0; i < config.nFixedImages; ++i)
        {
            // No window is made on a reader's thread: the units are those of a dialog never shown.
            CImageSTM* pImage = ReadGraphByConfiguration(pStream, i, config, "nm", "nm", "nm");
            if (!pImage)
            {
                LogMessage("[CGraphReader::ReadHeuristicConfigurationFile] Image %d of a layout of %s cannot "
                           "be read",
                           i, pStream->GetFileName().GetString());
                break;
            }
            if (!AddGraph(pImage, pGraphs, pContext))
                return GRAPH_READ_OK;
        }
    return pGraphs->GetSize() > iFirst ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
}
