#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "data/CommonSTMViewInterface.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/File.h"

// The samples are read and written in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace
{
bool IsDoubleMovie(CImageHeader* pHeader)
{
    return pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE) ==
           IMAGE_DATA_TYPE_DOUBLE;
}

// The header keeps a frame's offset ("Offsets List") and its values listed per frame (sections
// "... list", such as the flooded areas and the environment readings) under the frame's number; the
// file numbers the frames written from 0, so each entry takes its frame's new number and the
// entries of frames left out go.
void RenumberFrameEntries(CImageHeader* pHeader, const std::vector<int>& frames)
{
    const CStringsArray sections = pHeader->GetSections();
    for (int s = 0; s < sections.GetSize(); ++s)
    {
        const CString section = sections[s];
        const bool bList = section.GetLength() > 5 && section.Right(5) == " list";
        if (section != CImageMovie::SECTION_OFFSETS_LIST && !bList)
            continue;
        const char* pszFormat = bList ? "Frame %03d" : "Frame %03d offset";
        const auto KeyOf = [pszFormat](int iFrame)
        {
            CString key;
            key.Format(pszFormat, iFrame);
            return key;
        };
        std::vector<std::pair<CString, CString>> kept;
        for (std::size_t k = 0; k < frames.size(); ++k)
            if (const CString key = KeyOf(frames[k]); pHeader->HasKey(section, key))
                kept.emplace_back(KeyOf(static_cast<int>(k)),
                                  pHeader->GetString(section, key, "String", true));
        const CStringsArray keys = pHeader->GetAllSectionKeys(section);
        for (int i = 0; i < keys.GetSize(); ++i)
        {
            int iFrame = -1;
            if (std::sscanf(keys[i].GetString(), "Frame %d", &iFrame) == 1 && iFrame >= 0 &&
                KeyOf(iFrame) == keys[i])
                pHeader->RemoveKey(section, keys[i]);
        }
        for (const auto& [key, text] : kept)
            pHeader->SetString(section, key, text);
    }
}

// Mirrors a row in place, four values at a time from both ends in the compilers' vector type, which
// the optimiser turns into loads, swaps and stores of pairs.
void MirrorRow(double* pRow, int iColumns)
{
    using Doubles2_t = double __attribute__((vector_size(16)));
    const auto Swapped = [](const double* pPair)
    {
        Doubles2_t pair;
        std::memcpy(&pair, pPair, sizeof pair);
        return Doubles2_t{pair[1], pair[0]};
    };
    int i = 0;
    int j = iColumns - 4;
    for (; i + 4 <= j; i += 4, j -= 4)
    {
        const Doubles2_t front[2] = {Swapped(pRow + i), Swapped(pRow + i + 2)};
        const Doubles2_t back[2] = {Swapped(pRow + j), Swapped(pRow + j + 2)};
        std::memcpy(pRow + i, &back[1], sizeof back[1]);
        std::memcpy(pRow + i + 2, &back[0], sizeof back[0]);
        std::memcpy(pRow + j, &front[1], sizeof front[1]);
        std::memcpy(pRow + j + 2, &front[0], sizeof front[0]);
    }
    // The middle, at most seven values.
    std::reverse(pRow + i, pRow + j + 4);
}

// Reads one frame straight into the matrix, whose size it has, and mirrors every row in place.
// Frames of 16-bit counts land in the block's last quarter first and widen row by row from the
// top: a row's doubles never reach the counts of the rows below it.
bool ReadMirroredFrame(CZoltStream* pStream, bool bDouble, CMx<double>& frame)
{
    const int iColumns = frame.GetWidth();
    const std::size_t values =
        static_cast<std::size_t>(iColumns) * static_cast<std::size_t>(frame.GetHeight());
    auto* pBlock = reinterpret_cast<std::uint8_t*>(frame[0]);
    if (bDouble)
    {
        if (!pStream->ReadExactly(pBlock, values * sizeof(double)))
            return false;
        for (int r = 0; r < frame.GetHeight(); ++r)
            MirrorRow(frame[r], iColumns);
        return true;
    }
    std::uint8_t* pCounts = pBlock + values * (sizeof(double) - sizeof(short));
    if (!pStream->ReadExactly(pCounts, values * sizeof(short)))
        return false;
    std::vector<short> row(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < frame.GetHeight(); ++r)
    {
        std::memcpy(row.data(), pCounts + static_cast<std::size_t>(r) * iColumns * sizeof(short),
                    row.size() * sizeof(short));
        std::reverse_copy(row.begin(), row.end(), frame[r]);
    }
    return true;
}

// The frame in the file's order: every row of the matrix mirrored back.
void UnmirrorFrame(const CMx<double>& frame, std::vector<double>* pOut)
{
    const int iColumns = frame.GetWidth();
    pOut->resize(static_cast<std::size_t>(iColumns) * static_cast<std::size_t>(frame.GetHeight()));
    for (int r = 0; r < frame.GetHeight(); ++r)
        std::reverse_copy(frame[r], frame[r] + iColumns,
                          pOut->begin() + static_cast<std::ptrdiff_t>(r) * iColumns);
}

void ReportSaveFailure(const CString& path)
{
    LogMessage("[CImageMovie::SaveToFile] Could not save %s", path.GetString());
    // Only the GUI thread shows a box.
    if (IsGuiThread())
        ShowErrorMessage("Could not save the file " + path + "\n", "", true, false);
}
} // namespace

BOOL CImageMovie::LoadFrame(int iFrame)
{
    if (iFrame == -1)
        iFrame = m_iCurrentFrame;
    CImageHeader* pHeader = GetHeader();
    if (!IsFrameEnabled(iFrame) || iFrame > GetNumberOfFrames(true) - 1 || iFrame < m_iFirstFrame)
        return FALSE;
    const bool bDouble = IsDoubleMovie(pHeader);
    const unsigned long long ullSample = bDouble ? sizeof(double) : sizeof(short);
    const int iColumns = GetNumberOfColumnsInHeader();
    const int iRows = GetNumberOfRowsInHeader();
    if (!m_pFileStream || iColumns < 1 || iRows < 1)
        return FALSE;
    const unsigned long long ullFrameBytes =
        static_cast<unsigned long long>(iColumns) * static_cast<unsigned long long>(iRows) * ullSample;
    const LONGLONG llOffset =
        m_llFramesOffset + static_cast<LONGLONG>(iFrame) * static_cast<LONGLONG>(ullFrameBytes);
    const auto ullLength = static_cast<unsigned long long>(std::max<LONGLONG>(m_pFileStream->GetLength(), 0));
    if (ullFrameBytes > ullLength || llOffset < 0 ||
        static_cast<unsigned long long>(llOffset) > ullLength - ullFrameBytes ||
        m_pFileStream->Seek(llOffset, 0) != llOffset)
    {
        LogMessage("[CImageMovie::LoadFrame] Frame %d lies beyond the end of %s", iFrame,
                   m_strFileName.GetString());
        return FALSE;
    }
    CMx<double>& loading = *m_pLoadingFrame;
    if (!loading.SetSize(iColumns, iRows) || loading.GetWidth() != iColumns || loading.GetHeight() != iRows)
    {
        LogMessage("[CImageMovie::LoadFrame] No memory for a frame of %d x %d", iColumns, iRows);
        return FALSE;
    }
    if (!ReadMirroredFrame(m_pFileStream.get(), bDouble, loading))
    {
        LogMessage("[CImageMovie::LoadFrame] %s ends inside frame %d", m_strFileName.GetString(), iFrame);
        return FALSE;
    }
    // The filters work on the loading matrix, so that a filter that fails leaves the shown frame.
    for (int i = 0; i < m_iNumberOfFilters && i < m_arrFilters.GetSize(); ++i)
        if (!m_arrFilters[i]->Apply(iFrame, loading))
        {
            LogMessage("[CImageMovie::LoadFrame] Filter %d cannot process frame %d of %s", i, iFrame,
                       m_strFileName.GetString());
            return FALSE;
        }
    std::swap(m_pFrame, m_pLoadingFrame);
    return TRUE;
}

BOOL CImageMovie::ComputeFrameMaxMin(int iFrame, BOOL bSizeFromHeader)
{
    if (iFrame > GetNumberOfFrames(true) - 1 || iFrame < m_iFirstFrame || !IsFrameEnabled(iFrame))
        return FALSE;
    if (!LoadFrame(iFrame))
        return FALSE;
    const int iColumns =
        std::min(bSizeFromHeader ? GetNumberOfColumnsInHeader() : GetFrameColumns(), GetFrameColumns());
    const int iRows = std::min(bSizeFromHeader ? GetNumberOfRowsInHeader() : GetFrameRows(), GetFrameRows());
    if (iColumns < 1 || iRows < 1)
        return FALSE;
    double lfMaximum = (*m_pFrame)[0][0];
    double lfMinimum = lfMaximum;
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
        {
            lfMaximum = std::max(lfMaximum, (*m_pFrame)[r][c]);
            lfMinimum = std::min(lfMinimum, (*m_pFrame)[r][c]);
        }
    SetFrameMinimum(iFrame, lfMinimum);
    SetFrameMaximum(iFrame, lfMaximum);
    return TRUE;
}

void CImageMovie::RecalculateMaximumAndMinimum(BOOL bSizeFromHeader, BOOL bShowProgress)
{
    // A movie just read holds no frame yet; its first one gives the size.
    if ((GetFrameRows() < 1 || GetFrameColumns() < 1) && !LoadFrame(GetFirstFrame(false)))
        return;
    double lfMaximum = -DBL_MAX;
    double lfMinimum = DBL_MAX;
    const int n = GetNumberOfFrames(true);
    std::unique_ptr<CProgressInterface> pProgress;
    if (bShowProgress)
        pProgress = MakeProgress("Calculating new maximum and minimum", std::max(n - m_iFirstFrame, 0));
    for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
    {
        ComputeFrameMaxMin(f, bSizeFromHeader);
        lfMaximum = std::max(lfMaximum, GetFrameMaximum(f));
        lfMinimum = std::min(lfMinimum, GetFrameMinimum(f));
        StepProgress(pProgress.get());
    }
    pProgress.reset();
    if (!(lfMaximum >= lfMinimum))
        return;
    SetMaximum(lfMaximum);
    SetMinimum(lfMinimum);
    SetZAmplitude(CMeasure(lfMaximum - lfMinimum, GetZAmplitude().GetUnit()));
    m_bRedraw = TRUE;
}

BOOL CImageMovie::Serialize(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    CWaitCursor wait;
    const int iEnabled = GetNumberOfFrames(false);
    auto pProgress = MakeProgress(m_strProgressText, iEnabled);
    CZoltImage::Serialize(pFile);
    m_bSaveFailed = false;
    m_bRedraw = TRUE;
    CImageHeader* pHeader = GetHeader();
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(KIND_LINE);
    // The frames written, in order; the first one gives the size the filters leave.
    std::vector<int> frames;
    for (int f = std::max(m_iFirstFrame, 0); f < std::min(GetNumberOfFrames(true), MAX_FRAMES); ++f)
        if (IsFrameEnabled(f))
            frames.push_back(f);
    if (frames.empty() || !LoadFrame(frames.front()))
    {
        LogMessage("[CImageMovie::Serialize] %s has no frame that can be written", GetTitle().GetString());
        m_bSaveFailed = true;
        return FALSE;
    }
    CImageHeader written(*pHeader);
    RenumberFrameEntries(&written, frames);
    m_FramesTimes.WriteToHeader(&written);
    m_3DParam.WriteToHeader(&written);
    if (m_bSaveViewSettings)
        WriteViewSettings(&written);
    else
        RemovePaletteFromHeader(&written);
    if (m_pView && m_pView->GetLayerCount() > 0)
        m_pView->WriteLayersToHeader(&written);
    SetNumberOfFramesInHeader(static_cast<int>(frames.size()), &written);
    written.SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_COLUMNS, GetFrameColumns());
    written.SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_ROWS, GetFrameRows());
    written.SetString(SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_DOUBLE);
    const int iColumns = GetFrameColumns();
    const int iRows = GetFrameRows();
    bool bWritten = written.Write(pFile, false) != 0;
    std::vector<double> values;
    for (std::size_t k = 0; bWritten && k < frames.size(); ++k)
    {
        if (k > 0 && !LoadFrame(frames[k]))
            bWritten = false;
        else if (GetFrameColumns() != iColumns || GetFrameRows() != iRows)
        {
            LogMessage("[CImageMovie::Serialize] Frame %d has another size than the first", frames[k]);
            bWritten = false;
        }
        else
        {
            UnmirrorFrame(*m_pFrame, &values);
            bWritten =
                pFile->Write(values.data(), static_cast<UINT>(values.size() * sizeof(double))) != FALSE;
        }
        StepProgress(pProgress.get());
    }
    if (!bWritten)
        m_bSaveFailed = true;
    return bWritten ? TRUE : FALSE;
}

BOOL CImageMovie::SaveToFile(const CString& path)
{
    if (!CGraph::SaveNativeFileThroughTemporaryFile(this, path))
    {
        ReportSaveFailure(path);
        return FALSE;
    }
    // The old file's frames were read through a stream that still holds the replaced file; over
    // its own file the movie now reads what it wrote.
    if (path == m_strFileName)
    {
        CZoltStream stream;
        CImageHeader written;
        CString ownerLine;
        CString kindLine;
        if (!stream.Open(path) || !stream.ReadString(ownerLine) || !stream.ReadString(kindLine) ||
            !written.Read(&stream))
        {
            LogMessage("[CImageMovie::SaveToFile] %s cannot be read back", path.GetString());
            CloseFileStream();
            return TRUE;
        }
        stream.Close();
        AdoptWrittenFile(written, GetNumberOfFramesInHeader(&written));
    }
    return TRUE;
}

void CImageMovie::AdoptWrittenFile(const CImageHeader& written, int iFramesWritten)
{
    CArray<double> maxima;
    CArray<double> minima;
    int iCurrent = 0;
    int iPosition = 0;
    for (int f = std::max(m_iFirstFrame, 0); f < std::min(GetNumberOfFrames(true), MAX_FRAMES); ++f)
    {
        if (!IsFrameEnabled(f))
            continue;
        if (f == m_iCurrentFrame)
            iCurrent = iPosition;
        maxima.Add(GetFrameMaximum(f));
        minima.Add(GetFrameMinimum(f));
        ++iPosition;
    }
    CImageHeader* pHeader = GetHeader();
    const CStringsArray titleLines = pHeader->GetTitleLines();
    pHeader->Copy(written);
    pHeader->m_arrTitleLines.Copy(titleLines);
    m_llFramesOffset = written.GetStoredHeaderSize();
    std::memset(m_bitsEnabledFrames, 0xFF, sizeof(m_bitsEnabledFrames));
    m_iFirstFrame = 0;
    ClearFilters();
    m_arrFrameMaximum.Copy(maxima);
    m_arrFrameMinimum.Copy(minima);
    m_iCurrentFrame = std::min(iCurrent, std::max(iFramesWritten - 1, 0));
    m_FramesTimes.ReadFromHeader();
    OpenFileStream(m_strFileName);
    m_bRedraw = TRUE;
}

int CImageMovie::AppendFramesToMovieFile(const CString& path, CImageHeader* pHeader, CGraph* pSource, int iAt,
                                         BOOL bKeepColumnOrder, CProgressInterface* pProgress)
{
    if (!pHeader || !pSource || iAt < 0)
        return 0;
    CFile file;
    if (!file.Open(path,
                   CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary | CFile::modeNoTruncate))
    {
        LogMessage("[CImageMovie::AppendFramesToMovieFile] Cannot open %s", path.GetString());
        return 0;
    }
    auto* pMovie = pSource->IsMovie() ? static_cast<CImageMovie*>(pSource) : nullptr;
    auto* pImage = !pMovie && pSource->IsImageSTM() ? static_cast<CImageSTM*>(pSource) : nullptr;
    if (!pMovie && !pImage)
        return 0;
    const int iFrames = GetNumberOfFramesInHeader(pHeader);
    auto finish = [&](int iAppended, int iResult)
    {
        file.Close();
        CMovFramesTimes::AppendFramesTimes(pHeader, pSource);
        SetNumberOfFramesInHeader(iFrames + iAppended, pHeader);
        return iResult;
    };
    auto fail = [&]
    {
        LogMessage("[CImageMovie::AppendFramesToMovieFile] Could not write into %s", path.GetString());
        if (IsGuiThread())
            ShowErrorMessage("", "", true, false);
        file.Close();
        return 0;
    };
    if (pImage && iAt >= MAX_FRAMES)
    {
        file.Close();
        return 2;
    }
    if (pMovie && !pMovie->LoadFrame(pMovie->GetFirstFrame(false)) && pMovie->GetNumberOfFrames(false) > 0)
        return fail();
    const int iColumns = pMovie ? pMovie->GetFrameColumns() : pImage->GetColumns();
    const int iRows = pMovie ? pMovie->GetFrameRows() : pImage->GetRows();
    const LONGLONG llFrameBytes =
        static_cast<LONGLONG>(iColumns) * iRows * static_cast<LONGLONG>(sizeof(double));
    const LONGLONG llOffset = pHeader->GetStoredHeaderSize() + llFrameBytes * iAt;
    if (static_cast<LONGLONG>(file.Seek(llOffset, CFile::begin)) != llOffset)
        return fail();
    std::vector<double> values;
    if (pImage)
    {
        values.resize(static_cast<std::size_t>(iColumns) * static_cast<std::size_t>(iRows));
        for (int r = 0; r < iRows; ++r)
        {
            const double* pRow = pImage->m_mxData[iRows - 1 - r];
            double* pTarget = values.data() + static_cast<std::size_t>(r) * iColumns;
            if (bKeepColumnOrder)
                std::copy(pRow, pRow + iColumns, pTarget);
            else
                std::reverse_copy(pRow, pRow + iColumns, pTarget);
        }
        if (!file.Write(values.data(), static_cast<UINT>(values.size() * sizeof(double))))
            return fail();
        StepProgress(pProgress);
        return finish(1, 1);
    }
    int k = 0;
    const int iSourceFrames = std::min(pMovie->GetNumberOfFrames(true), MAX_FRAMES);
    for (int f = std::max(pMovie->GetFirstFrame(true), 0); f < iSourceFrames; ++f)
    {
        if (!pMovie->IsFrameEnabled(f))
            continue;
        ++k;
        if (iFrames + k - 1 >= MAX_FRAMES)
            return finish(k - 1, 2);
        if (!pMovie->LoadFrame(f) || pMovie->GetFrameColumns() != iColumns || pMovie->GetFrameRows() != iRows)
            return fail();
        UnmirrorFrame(*pMovie->m_pFrame, &values);
        if (!file.Write(values.data(), static_cast<UINT>(values.size() * sizeof(double))))
            return fail();
        StepProgress(pProgress);
    }
    return finish(k, 1);
}
