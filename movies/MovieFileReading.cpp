#include "movies/MovieFileReading.h"

#include "acquisition/GlobalAccessors.h"
#include "data/ImageMovie.h"
#include "files/GraphReader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

std::unique_ptr<CImageMovie> ReadMovieFromFile(const CString& path)
{
    CZoltStream stream;
    CGraph* pGraph = nullptr;
    CGraphReader* pReader = GetGraphReader();
    const int iRead = pReader && stream.Open(path)
                          ? pReader->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE)
                          : GRAPH_READ_NO_FILE;
    if ((iRead != GRAPH_READ_OK && iRead != GRAPH_READ_PARTIAL) || !pGraph || !pGraph->IsMovie())
    {
        LogMessage("[ReadMovieFromFile] %s does not read as a movie", path.GetString());
        delete pGraph;
        return nullptr;
    }
    return std::unique_ptr<CImageMovie>(static_cast<CImageMovie*>(pGraph));
}
