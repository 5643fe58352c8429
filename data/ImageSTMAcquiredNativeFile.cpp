#include <bit>

#include "data/Graph.h"
#include "data/ImageSTMAcquired.h"
#include "data/NativeImageWriting.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "platform/win/File.h"

// The counts are written in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

BOOL CImageSTMAcquired::Serialize(CFile* pFile)
{
    if (!pFile || !CZoltImage::Serialize(pFile))
        return FALSE;
    CImageHeader* pHeader = GetHeader();
    PrepareNativeImageHeader(pHeader, IMAGE_DATA_TYPE_SHORT);
    if (pHeader->Write(pFile, true) == 0)
        return FALSE;
    return WriteNativeImageValues<short>(pFile, m_mxData);
}

BOOL CImageSTMAcquired::SaveToFile(const CString& strPath)
{
    if (GetRows() < 1 || GetColumns() < 1)
    {
        LogMessage("[CImageSTMAcquired::SaveToFile] %s: the image is empty", strPath.GetString());
        return FALSE;
    }
    if (CGraph::SaveNativeFileThroughTemporaryFile(this, strPath))
        return TRUE;
    LogMessage("[CImageSTMAcquired::SaveToFile] Could not save %s", strPath.GetString());
    return FALSE;
}
