#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/TypedImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"
#include "platform/win/LastError.h"
#include "platform/win/SafeSave.h"
#include "platform/win/Time.h"

namespace
{
// How many times a fitted header's filler is corrected when the size line changed its length.
constexpr int FIT_ROUNDS = 8;
// The frames copied behind a swapped header, a block at a time.
constexpr UINT COPY_BLOCK = 1 << 20;

CImageMovie::HeaderSwapHook& SwapHook()
{
    static CImageMovie::HeaderSwapHook s_hook;
    return s_hook;
}

void SetMovieTitleLines(CImageHeader& header)
{
    header.ClearTitleLines();
    header.AddTitleLine(NATIVE_FILE_OWNER_LINE);
    header.AddTitleLine(CImageMovie::KIND_LINE);
}

// The header a movie file starts with; false when it cannot be read.
bool ReadFileHeader(const CString& path, CImageHeader& header)
{
    CZoltStream stream;
    CString ownerLine;
    CString kindLine;
    const bool bRead = stream.Open(path) && stream.ReadString(ownerLine) && stream.ReadString(kindLine) &&
                       header.Read(&stream);
    stream.Close();
    if (!bRead)
        LogMessage("[CImageMovie] %s holds no readable movie header", path.GetString());
    return bRead;
}

// An existing file for reading and writing, never created nor cut; one more try after a moment,
// for a file another writer holds briefly.
bool OpenExisting(CFile& file, const CString& path)
{
    for (int iTry = 0; iTry < 2; ++iTry)
    {
        if (file.Open(path, CFile::modeReadWrite | CFile::modeNoTruncate | CFile::shareDenyWrite |
                                CFile::typeBinary))
            return true;
        if (iTry == 0)
            Sleep(CImageMovie::REOPEN_DELAY_MS);
    }
    LogMessage("[CImageMovie] %s cannot be opened for writing", path.GetString());
    return false;
}

int FillerLength(CImageHeader& header)
{
    return header.GetString(CImageMovie::FILLER_SECTION, CImageMovie::FILLER_KEY).GetLength();
}
} // namespace

void CImageMovie::SetHeaderSwapHookForTests(HeaderSwapHook hook)
{
    SwapHook() = std::move(hook);
}

void CImageMovie::ReserveHeaderSpace()
{
    GetHeader()->SetString(FILLER_SECTION, FILLER_KEY, CString('z', FILLER_LENGTH));
}

BOOL CImageMovie::WriteFileHeader(const CString& path)
{
    CFile file;
    if (!OpenExisting(file, path))
        return FALSE;
    CImageHeader& header = *GetHeader();
    SetMovieTitleLines(header);
    const BOOL bWritten = header.Write(&file, true) > 0 ? TRUE : FALSE;
    file.Close();
    if (!bWritten)
        LogMessage("[CImageMovie::WriteFileHeader] %s refused the header", path.GetString());
    return bWritten;
}

std::unique_ptr<CImageHeader> CImageMovie::FitHeaderToSize(CImageHeader& oldHeader, CImageHeader& newHeader)
{
    const int iFiller = FillerLength(oldHeader);
    if (iFiller == 0)
        return nullptr;
    const int iTarget = oldHeader.GetStoredHeaderSize();
    auto pFitted = std::make_unique<CImageHeader>(newHeader);
    int iLength = FillerLength(*pFitted) - (pFitted->GetHeaderSize() - iTarget);
    // The size line may change its length with the filler's: a few corrections reach the size, or
    // the size jumps over it at a digit boundary and no fitted header exists.
    for (int iRound = 0; iRound < FIT_ROUNDS && iLength >= 0; ++iRound)
    {
        pFitted->SetString(FILLER_SECTION, FILLER_KEY, CString('z', iLength));
        const int iDifference = pFitted->GetHeaderSize() - iTarget;
        if (iDifference == 0)
            return pFitted;
        iLength -= iDifference;
    }
    return nullptr;
}

BOOL CImageMovie::UpdateFileHeader(const CString& path, CImageHeader& header)
{
    CImageHeader oldHeader;
    if (!ReadFileHeader(path, oldHeader))
        return FALSE;
    SetMovieTitleLines(header);
    const int iOldSize = oldHeader.GetStoredHeaderSize();
    if (header.GetHeaderSize() != iOldSize)
        if (std::unique_ptr<CImageHeader> pFitted = FitHeaderToSize(oldHeader, header))
            header.Copy(*pFitted);
    SetMovieTitleLines(header);
    if (header.GetHeaderSize() == iOldSize)
    {
        // In place: the frames stay where they are.
        CFile file;
        if (!OpenExisting(file, path))
            return FALSE;
        const BOOL bWritten = header.Write(&file, true) > 0 ? TRUE : FALSE;
        file.Close();
        if (!bWritten)
            LogMessage("[CImageMovie::UpdateFileHeader] %s refused the header", path.GetString());
        if (bWritten)
            header.m_iStoredHeaderSize = iOldSize;
        return bWritten;
    }
    // Another size: the new header and then the frames go to a new file beside the movie, which
    // replaces it only once complete, so that the movie never lacks its header.
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CFile source;
            CFile target;
            if (!source.Open(path, CFile::modeRead | CFile::typeBinary) ||
                !target.Open(temporaryPath, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeBinary) ||
                header.Write(&target, true) <= 0 ||
                source.Seek(iOldSize, CFile::begin) != static_cast<ULONGLONG>(iOldSize))
                return false;
            std::vector<char> block(COPY_BLOCK);
            for (UINT uRead = 0; (uRead = source.Read(block.data(), COPY_BLOCK)) > 0;)
                if (!target.Write(block.data(), uRead))
                    return false;
            if (GetLastError() != 0)
                return false;
            target.Close();
            return !SwapHook() || SwapHook()();
        });
    if (!bSaved)
        LogMessage(
            "[CImageMovie::UpdateFileHeader] The header of %s could not be rewritten; the file is as it was",
            path.GetString());
    return bSaved ? TRUE : FALSE;
}

BOOL CImageMovie::WriteFrameToFile(const CString& path, const CTypedImageSTM<short>& image, int iFrame,
                                   BOOL bColumnsInOrder)
{
    CImageHeader header;
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    if (iFrame < 0 || iRows < 1 || iColumns < 1 || !ReadFileHeader(path, header))
        return FALSE;
    CFile file;
    if (!OpenExisting(file, path))
        return FALSE;
    const LONGLONG llOffset =
        header.GetStoredHeaderSize() + static_cast<LONGLONG>(iRows) * iColumns * iFrame * 2;
    if (file.Seek(llOffset, CFile::begin) != static_cast<ULONGLONG>(llOffset))
        return FALSE;
    std::vector<short> row(static_cast<size_t>(iColumns));
    for (int h = 0; h < iRows; ++h)
    {
        const short* pSource = image.m_mxData[iRows - 1 - h];
        if (bColumnsInOrder)
            std::copy_n(pSource, iColumns, row.begin());
        else
            std::reverse_copy(pSource, pSource + iColumns, row.begin());
        if (!file.Write(row.data(), static_cast<UINT>(row.size() * sizeof(short))))
        {
            LogMessage("[CImageMovie::WriteFrameToFile] %s refused row %d of frame %d", path.GetString(), h,
                       iFrame);
            return FALSE;
        }
    }
    return TRUE;
}

double CImageMovie::ReadValueFromFile(int iFrame, int iRow, int iColumn)
{
    const int iRows = GetNumberOfRowsInHeader();
    const int iColumns = GetNumberOfColumnsInHeader();
    if (!m_pFileStream || iFrame < 0 || iFrame >= GetNumberOfFrames(true) || iRow < 0 || iRow >= iRows ||
        iColumn < 0 || iColumn >= iColumns)
        return 0.0;
    const bool bDouble = GetHeader()->GetString(SECTION_GENERAL_INFO, "Image Data Type") == "double";
    const LONGLONG llSample = bDouble ? sizeof(double) : sizeof(short);
    const LONGLONG llOffset =
        m_llFramesOffset + ((static_cast<LONGLONG>(iRows) * iFrame + iRow) * iColumns + iColumn) * llSample;
    if (m_pFileStream->Seek(llOffset, 0) != llOffset)
        return 0.0;
    if (bDouble)
    {
        double lfValue = 0.0;
        return m_pFileStream->Read(&lfValue, sizeof(lfValue)) == sizeof(lfValue) ? lfValue : 0.0;
    }
    short sValue = 0;
    if (m_pFileStream->Read(&sValue, sizeof(sValue)) != sizeof(sValue))
        return 0.0;
    // A movie without a converter range keeps the raw counts.
    const double lfMaximumDAC = GetMaximumDAC();
    return lfMaximumDAC != 0.0 ? sValue * GetMaximum() / lfMaximumDAC : sValue;
}
