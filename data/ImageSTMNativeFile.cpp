#include <bit>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/NativeImageWriting.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/win/File.h"

// The data block is written and read in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

BOOL CImageSTM::Serialize(CFile* pFile)
{
    if (!pFile || !CZoltImage::Serialize(pFile))
        return FALSE;
    CImageHeader* pHeader = GetHeader();
    PrepareNativeImageHeader(pHeader, m_bSaveAsFloat ? IMAGE_DATA_TYPE_FLOAT : IMAGE_DATA_TYPE_DOUBLE);
    // The limits the image holds, not a rescan of its values.
    CZoltImage::SetMaximum(GetMaximum());
    CZoltImage::SetMinimum(GetMinimum());
    // So that view settings of an earlier save do not survive a save without them.
    if (m_bSaveViewSettings)
        WriteViewSettings();
    else
        RemoveViewSettings();
    if (pHeader->Write(pFile, true) == 0)
        return FALSE;
    return m_bSaveAsFloat ? WriteNativeImageValues<float>(pFile, m_mxData)
                          : WriteNativeImageValues<double>(pFile, m_mxData);
}

BOOL CImageSTM::SaveToFile(CString path)
{
    if (GetRows() < 1 || GetColumns() < 1)
        return FALSE;
    if (CGraph::SaveNativeFileThroughTemporaryFile(this, path))
        return TRUE;
    LogMessage("[CImageSTM::SaveToFile] Could not save %s", path.GetString());
    ShowErrorMessage("Could not save the file " + path + "\n", "", true, false);
    return FALSE;
}
