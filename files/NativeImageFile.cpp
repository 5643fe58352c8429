#include "files/NativeImageFile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/win/File.h"
#include "platform/win/LastError.h"
#include "platform/win/SafeSave.h"

// The data block is written and read in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace
{

// The most bytes handed to one write of the data block.
constexpr std::size_t WRITE_CHUNK_BYTES = 1 << 20;

} // namespace

void PrepareNativeImageHeader(CImageHeader* pHeader, const char* pDataType)
{
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(NATIVE_IMAGE_KIND_LINE);
    pHeader->SetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, pDataType);
}

template <class TStored, class T> BOOL WriteNativeImageValues(CFile* pFile, const CMx<T>& matrix)
{
    const std::size_t count =
        static_cast<std::size_t>(matrix.GetWidth()) * static_cast<std::size_t>(matrix.GetHeight());
    if (count == 0)
        return TRUE;
    // The matrix is one row-major block, which is the order of the file.
    const T* pValues = matrix[0];
    constexpr std::size_t chunkValues = WRITE_CHUNK_BYTES / sizeof(TStored);
    std::vector<TStored> converted;
    if constexpr (!std::is_same_v<TStored, T>)
        converted.resize(std::min(count, chunkValues));
    for (std::size_t first = 0; first < count; first += chunkValues)
    {
        const std::size_t n = std::min(chunkValues, count - first);
        const void* pBytes = pValues + first;
        if constexpr (!std::is_same_v<TStored, T>)
        {
            std::transform(pValues + first, pValues + first + n, converted.begin(),
                           [](T value) { return static_cast<TStored>(value); });
            pBytes = converted.data();
        }
        if (!pFile->Write(pBytes, static_cast<UINT>(n * sizeof(TStored))))
            return FALSE;
    }
    return TRUE;
}

template BOOL WriteNativeImageValues<double, double>(CFile* pFile, const CMx<double>& matrix);
template BOOL WriteNativeImageValues<float, double>(CFile* pFile, const CMx<double>& matrix);
template BOOL WriteNativeImageValues<short, short>(CFile* pFile, const CMx<short>& matrix);

BOOL SaveNativeFileThroughTemporaryFile(CGraph* pGraph, const CString& path)
{
    if (!pGraph)
        return FALSE;
    DWORD dwWriteError = 0;
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
            {
                dwWriteError = GetLastError();
                return false;
            }
            const BOOL bWritten = pGraph->Serialize(&file);
            if (!bWritten)
                dwWriteError = GetLastError();
            file.Close();
            return bWritten != FALSE;
        });
    // Removing the temporary file must not hide why the write failed.
    if (!bSaved && dwWriteError != 0)
        SetLastError(dwWriteError);
    return bSaved ? TRUE : FALSE;
}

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
    if (SaveNativeFileThroughTemporaryFile(this, path))
        return TRUE;
    LogMessage("[CImageSTM::SaveToFile] Could not save %s", path.GetString());
    ShowErrorMessage("Could not save the file " + path + "\n", "", true, false);
    return FALSE;
}
