#include "data/ImageMovie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The extremes of frames 3/32768 of the Z calibration's span per converter unit.
constexpr double DAC_SPAN_PER_UNIT = 3.0 / 32768.0;
} // namespace

CImageMovie::CImageMovie()
{
    std::memset(m_bitsEnabledFrames, 0xFF, sizeof(m_bitsEnabledFrames));
    m_FramesTimes.SetMovie(this);
    if (CIniFile* pIni = GetIniFile())
        m_bFitPaletteToMovie = pIni->GetBool(SECTION_REPRESENTATION, KEY_FIT_PALETTE_TO_MOVIE);
    for (int i = 0; i < 256; ++i)
        m_rgbPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)};
}

CImageMovie::CImageMovie(const CImageMovie* pSource) : CImageMovie()
{
    if (!pSource)
        return;
    if (pSource->GetPalette())
        SetPalette(pSource->GetPalette());
    GetHeader()->Copy(*pSource->GetHeader());
    SetTitle(pSource->GetTitle());
    SetSourceName(pSource->GetSourceName());
    SetFrameSize(pSource->GetNumberOfColumnsInHeader(), pSource->GetNumberOfRowsInHeader());
    m_iDelay = pSource->m_iDelay;
    m_llFramesOffset = pSource->m_llFramesOffset;
    if (!pSource->m_strFileName.IsEmpty())
        OpenFileStream(pSource->m_strFileName);
    std::memcpy(m_rgbPalette, pSource->m_rgbPalette, sizeof(m_rgbPalette));
    m_iCurrentFrame = pSource->m_iCurrentFrame;
    m_bContinuousPlay = pSource->m_bContinuousPlay;
    m_bLoop = pSource->m_bLoop;
    std::memcpy(m_bitsEnabledFrames, pSource->m_bitsEnabledFrames, sizeof(m_bitsEnabledFrames));
    m_arrFrameMinimum.Copy(pSource->m_arrFrameMinimum);
    m_arrFrameMaximum.Copy(pSource->m_arrFrameMaximum);
    for (int i = 0; i < pSource->m_iNumberOfFilters && i < pSource->m_arrFilters.GetSize(); ++i)
    {
        m_arrFilters.Add(new CMovFilter(*pSource->m_arrFilters[i], this));
        ++m_iNumberOfFilters;
    }
    m_iFirstFrame = pSource->m_iFirstFrame;
    m_bFitPaletteToMovie = pSource->m_bFitPaletteToMovie;
    m_FramesTimes = pSource->m_FramesTimes;
    m_FramesTimes.SetMovie(this);
    m_bViewType = pSource->m_bViewType;
    m_3DParam = pSource->m_3DParam;
}

CImageMovie::~CImageMovie()
{
    CloseFileStream();
    ClearFilters();
}

CGraph* CImageMovie::CreateObject()
{
    return new (std::nothrow) CImageMovie;
}

void CImageMovie::ClearFilters()
{
    for (CMovFilter* pFilter : m_arrFilters)
        delete pFilter;
    m_arrFilters.RemoveAll();
    m_iNumberOfFilters = 0;
}

BOOL CImageMovie::SetPalette(const CSTMPalette* pPalette)
{
    const BOOL bSet = CZoltImage::SetPalette(pPalette);
    FillColourTable(GetPalette());
    return bSet;
}

void CImageMovie::FillColourTable(const CSTMPalette* pPalette)
{
    m_bRedraw = TRUE;
    for (int i = 0; i < 256; ++i)
    {
        if (pPalette)
        {
            const PALETTEENTRY entry = pPalette->GetEntry(i);
            m_rgbPalette[i] = {entry.peRed, entry.peGreen, entry.peBlue};
        }
        else
            m_rgbPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)};
    }
}

bool CImageMovie::IsRelativeZ() const
{
    return IsLengthUnit(GetZAmplitude().GetUnit()) != FALSE;
}

CMeasure CImageMovie::GetZAmplitude() const
{
    return GetHeader()->GetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE);
}

void CImageMovie::SetZAmplitude(const CMeasure& amplitude)
{
    GetHeader()->SetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE, amplitude);
}

double CImageMovie::GetMaximum() const
{
    return GetHeader()->GetNumber(SECTION_MISCELLANEOUS, KEY_MAXIMUM);
}

double CImageMovie::GetMinimum() const
{
    return GetHeader()->GetNumber(SECTION_MISCELLANEOUS, KEY_MINIMUM);
}

bool CImageMovie::IsFrameEnabled(int i) const
{
    if (i < 0 || i >= MAX_FRAMES)
        return false;
    return (m_bitsEnabledFrames[i / 8] & (1u << (i % 8))) != 0;
}

void CImageMovie::EnableFrame(int i, bool bEnable)
{
    if (i < 0 || i >= MAX_FRAMES)
        return;
    const auto bit = static_cast<std::uint8_t>(1u << (i % 8));
    if (bEnable)
        m_bitsEnabledFrames[i / 8] |= bit;
    else
        m_bitsEnabledFrames[i / 8] &= static_cast<std::uint8_t>(~bit);
}

int CImageMovie::GetFirstFrame(bool bRaw) const
{
    if (bRaw)
        return m_iFirstFrame;
    const int n = GetNumberOfFrames(true);
    int i = m_iFirstFrame;
    while (i < n && !IsFrameEnabled(i))
        ++i;
    return i < n ? i : m_iFirstFrame;
}

int CImageMovie::GetNumberOfFrames(bool bAll) const
{
    const int n = GetNumberOfFramesInHeader(GetHeader());
    if (bAll)
        return n;
    int iCount = 0;
    for (int i = std::max(m_iFirstFrame, 0); i < std::min(n, MAX_FRAMES); ++i)
        if (IsFrameEnabled(i))
            ++iCount;
    return iCount;
}

int CImageMovie::GetFramePosition(int iIndex) const
{
    const int n = GetNumberOfFramesInHeader(GetHeader());
    if (m_iFirstFrame >= n)
        return 0;
    // An index outside the frames counts to the end.
    const int iEnd = iIndex < m_iFirstFrame || iIndex >= n ? n : iIndex;
    int iCount = 0;
    for (int i = std::max(m_iFirstFrame, 0); i < std::min(iEnd, MAX_FRAMES); ++i)
        if (IsFrameEnabled(i))
            ++iCount;
    return iCount;
}

int CImageMovie::GetFrameOfPosition(int n) const
{
    const int iFrames = std::min(GetNumberOfFramesInHeader(GetHeader()), MAX_FRAMES);
    int j = 0;
    for (int i = std::max(m_iFirstFrame, 0); i < iFrames; ++i)
    {
        if (!IsFrameEnabled(i))
            continue;
        if (j == n)
            return i;
        ++j;
    }
    return n;
}

int CImageMovie::GetCurrentFrame(BOOL bAbsolute) const
{
    return bAbsolute ? m_iCurrentFrame : GetFramePosition(m_iCurrentFrame);
}

void CImageMovie::SetCurrentFrame(int iIndex, BOOL bAbsolute)
{
    if (!bAbsolute)
        iIndex = GetFrameOfPosition(iIndex);
    if (iIndex != m_iCurrentFrame)
        m_bRedraw = TRUE;
    m_iCurrentFrame = iIndex;
}

double CImageMovie::GetFrameMaximum(int i) const
{
    return i >= 0 && i < m_arrFrameMaximum.GetSize() ? m_arrFrameMaximum[i] : GetMaximum();
}

double CImageMovie::GetFrameMinimum(int i) const
{
    return i >= 0 && i < m_arrFrameMinimum.GetSize() ? m_arrFrameMinimum[i] : GetMinimum();
}

void CImageMovie::SetFrameMaximum(int i, double lfValue)
{
    if (i < 0)
        return;
    if (i < m_arrFrameMaximum.GetSize())
        m_arrFrameMaximum[i] = lfValue;
    else
        m_arrFrameMaximum.Add(lfValue);
}

void CImageMovie::SetFrameMinimum(int i, double lfValue)
{
    if (i < 0)
        return;
    if (i < m_arrFrameMinimum.GetSize())
        m_arrFrameMinimum[i] = lfValue;
    else
        m_arrFrameMinimum.Add(lfValue);
}

CMeasure CImageMovie::GetValueMeasure(int x, int y) const
{
    if (x < 0 || y < 0 || x >= GetFrameColumns() || y >= GetFrameRows())
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    return CMeasure(GetFrameValue(x, y), GetZAmplitude().GetUnit());
}

void CImageMovie::ClampIndices(int* pX, int* pY) const
{
    if (pX)
        *pX = std::clamp(*pX, 0, std::max(GetFrameColumns() - 1, 0));
    if (pY)
        *pY = std::clamp(*pY, 0, std::max(GetFrameRows() - 1, 0));
}

void CImageMovie::ClampPoint(POINT* pPoint) const
{
    if (pPoint)
        ClampIndices(&pPoint->x, &pPoint->y);
}

CMeasure CImageMovie::GetXPosition(int iColumn) const
{
    const int iColumns = GetFrameColumns();
    if (iColumn < 0 || iColumn > iColumns || iColumns <= 0)
        return CMeasure(-1.0, UNIT_TEXT_ARBITRARY);
    const CMeasure amplitude = GetXAmplitude();
    return CMeasure(amplitude.GetValue("") * iColumn / iColumns, amplitude.GetUnit());
}

CMeasure CImageMovie::GetYPosition(int iRow) const
{
    const int iRows = GetFrameRows();
    if (iRow < 0 || iRow > iRows || iRows <= 0)
        return CMeasure(-1.0, UNIT_TEXT_ARBITRARY);
    const CMeasure amplitude = GetYAmplitude();
    return CMeasure(amplitude.GetValue("") * iRow / iRows, amplitude.GetUnit());
}

int CImageMovie::LengthToPixels(const CMeasure& length) const
{
    const CMeasure amplitude = GetXAmplitude().GetNormalized();
    const double lfLength = length.GetValue(amplitude.GetUnit());
    if (lfLength < 0.0)
        return 0;
    if (lfLength > amplitude.GetValue("") || amplitude.GetValue("") == 0.0)
        return std::max(GetFrameColumns(), GetFrameRows());
    return RoundToNearestInt(GetFrameColumns() * lfLength / amplitude.GetValue(""));
}

void CImageMovie::FitScaleToRect(const RECT& rect)
{
    const int iWidth = std::max<int>(rect.right - rect.left, 1);
    const int iHeight = std::max<int>(rect.bottom - rect.top, 1);
    const int iLarger = std::max(std::max(GetFrameColumns(), GetFrameRows()), 1);
    m_fScale = static_cast<float>(std::min(iWidth, iHeight)) / static_cast<float>(iLarger);
}

BOOL CImageMovie::InitBitmap()
{
    m_pBitmapBits.reset();
    m_pBitmapInfo.reset();
    m_bRedraw = TRUE;
    m_pBitmapInfo.reset(new (std::nothrow) BITMAPINFOHEADER{});
    if (!m_pBitmapInfo)
    {
        ShowMessageBox("Not enough memory for BITMAPINFOHEAD!", MB_ICONHAND);
        return FALSE;
    }
    *m_pBitmapInfo = MakeBitmapInfoHeader(1, 1, 24, 4);
    m_pBitmapBits.reset(new (std::nothrow) BYTE[4]());
    if (!m_pBitmapBits)
    {
        m_pBitmapInfo.reset();
        ShowMessageBox("Not enough memory for bitmap bits!", MB_ICONHAND);
        return FALSE;
    }
    return TRUE;
}

bool CImageMovie::OpenFileStream(const CString& path)
{
    CloseFileStream();
    m_strFileName = path;
    auto pStream = std::make_unique<CZoltStream>();
    if (!pStream->Open(path))
    {
        LogMessage("[CImageMovie::OpenFileStream] Cannot open %s: its frames will not load",
                   path.GetString());
        return false;
    }
    m_pFileStream = std::move(pStream);
    return true;
}

void CImageMovie::CloseFileStream()
{
    if (m_pFileStream)
        m_pFileStream->Close();
    m_pFileStream.reset();
}

void CImageMovie::AddDACScaleFilter(bool bOverride, double lfFactor)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_SCALE, this);
    m_arrFilters.Add(pFilter);
    ++m_iNumberOfFilters;
    const double lfMaximum = GetMaximum();
    const double lfMinimum = GetMinimum();
    const CMeasure amplitude = GetZAmplitude();
    double lfSpan = amplitude.GetValue("");
    if (lfSpan == 0.0)
    {
        lfSpan = GetZCalibration().GetValue("") * (lfMaximum - lfMinimum) * DAC_SPAN_PER_UNIT;
        SetZAmplitude(CMeasure(lfSpan, amplitude.GetUnit()));
    }
    const double lfComputed = lfMaximum == lfMinimum ? 1.0 : lfSpan / (lfMaximum - lfMinimum);
    pFilter->SetScaleFactor(bOverride ? lfFactor : lfComputed);
    SetMaximumDAC(lfMaximum);
    SetMinimumDAC(lfMinimum);
    SetMaximum(lfComputed * lfMaximum);
    SetMinimum(lfComputed * lfMinimum);
    m_bRedraw = TRUE;
}
