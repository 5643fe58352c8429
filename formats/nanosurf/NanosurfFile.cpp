#include "formats/nanosurf/NanosurfFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/GraphReaderContext.h"
#include "formats/ForeignReading.h"
#include "foundation/AssocTree.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"

namespace
{
constexpr int SUB_BLOCK_SECTION = 7;
// No header line is longer; a longer one fails the parse.
constexpr int MAX_LINE = 1 << 20;

// The key and value of a key line, split at its first "="; false for a line without one.
bool SplitKeyLine(const CString& strLine, CString* pKey, CString* pValue)
{
    const int iAt = strLine.Find('=');
    if (iAt < 0)
        return false;
    *pKey = strLine.Left(iAt);
    *pValue = strLine.Mid(iAt + 1);
    return true;
}

// The name of a section line and the path of its parent: the bracketed text split at its
// backslashes, the last piece the name.
void ParseSectionName(const CString& strLine, CString* pName, CString* pParent)
{
    pName->Empty();
    pParent->Empty();
    const int n = strLine.GetLength();
    if (n < 3 || strLine[0] != '[' || strLine[n - 1] != ']')
        return;
    const CString strInner = strLine.Mid(1, n - 2);
    const int iLast = strInner.ReverseFind('\\');
    *pName = strInner.Mid(iLast + 1);
    if (iLast < 0)
        return;
    CString strParent = strInner.Left(iLast);
    strParent.Replace("\\", "/");
    *pParent = strParent;
}

int Count(const CString& strValue, LONGLONG nLimit)
{
    const double lfValue = LoneNumber(strValue);
    return static_cast<int>(
        std::clamp(std::trunc(lfValue), 0.0, static_cast<double>(std::min<LONGLONG>(nLimit, 1 << 30))));
}

int WholeNumber(const CString& strValue)
{
    return static_cast<int>(std::clamp(std::trunc(LoneNumber(strValue)), -2147483647.0, 2147483647.0));
}

CString ChannelKey(int g, int c)
{
    CString strKey;
    strKey.Format("Gr%d-Ch%d", g, c);
    return strKey;
}

CString ChannelNameOf(const CString& strUnit)
{
    if (strUnit == "nA")
        return "Channel 1";
    if (strUnit == "nm")
        return "Topography";
    return strUnit;
}

CFormattedString AxisText(const CString& strName, const char* pszPlaceholder)
{
    CString strEscaped;
    CFormattedString::Escape(strName, strEscaped);
    return CFormattedString(strEscaped + pszPlaceholder, false);
}
} // namespace

CNanosurfFile::CNanosurfFile() = default;

CNanosurfFile::~CNanosurfFile() = default;

std::unique_ptr<CNanosurfParser> CNanosurfFile::Make()
{
    return std::make_unique<CNanosurfFile>();
}

bool CNanosurfFile::ReadHeaderLine(CCommonStreamInterface* pStream, CString* pLine, bool* pbMarker)
{
    const LONGLONG llStart = pStream->GetPosition();
    // The marker is told by its first two bytes: the data behind it are no line.
    char start[2] = {};
    *pbMarker = BytesLeft(pStream) >= 2 && pStream->Read(start, 2) == 2 && start[0] == '#' && start[1] == '!';
    if (*pbMarker)
    {
        m_llPos = llStart + 2;
        pStream->Seek(m_llPos, 0);
        return true;
    }
    if (pStream->Seek(llStart, 0) != llStart || !ReadLine(pStream, pLine))
        return false;
    m_llPos = pStream->GetPosition();
    return true;
}

bool CNanosurfFile::ReadLine(CCommonStreamInterface* pStream, CString* pLine)
{
    if (!pStream->ReadString(*pLine))
        return false;
    // The marker line runs on into the data: too long for a key line, it ends the section.
    if (pLine->GetLength() > MAX_LINE && pLine->Left(2) == "#!")
        *pLine = "#!";
    else if (pLine->GetLength() > MAX_LINE)
    {
        LogMessage("[CNanosurfFile] A header line of %d characters", pLine->GetLength());
        m_bTooLong = true;
        return false;
    }
    return true;
}

BOOL CNanosurfFile::Parse(CCommonStreamInterface* pStream, bool bFirstSectionOnly)
{
    if (!pStream || !pStream->IsOpen() || m_pTree)
        return FALSE;
    m_pTree = std::make_unique<CAssocTree>();
    m_llPos = 0;
    m_nKeyLines = 0;
    m_bTooLong = false;
    pStream->SeekToBegin();
    CString strLine;
    bool bMarker = false;
    while (ReadHeaderLine(pStream, &strLine, &bMarker))
    {
        if (bMarker)
        {
            m_llDataStart = m_llPos;
            pStream->SeekToBegin();
            return TRUE;
        }
        const CString strTrimmed = TrimString(strLine);
        if (strTrimmed.IsEmpty())
            continue;
        if (!ParseSection(pStream, strTrimmed))
        {
            pStream->SeekToBegin();
            return FALSE;
        }
        if (bFirstSectionOnly)
        {
            m_llDataStart = m_llPos;
            pStream->SeekToBegin();
            return TRUE;
        }
    }
    LogMessage("[CNanosurfFile::Parse] The header ends without its \"#!\" marker");
    pStream->SeekToBegin();
    return FALSE;
}

bool CNanosurfFile::Parse(CCommonStreamInterface* pStream, int iMode)
{
    return Parse(pStream, iMode == CGraphReaderContext::MODE_COUNT) != FALSE;
}

bool CNanosurfFile::ParseSection(CCommonStreamInterface* pStream, const CString& strSectionLine)
{
    auto pNode = std::make_unique<CAssocTree>();
    CString strName;
    CString strParent;
    ParseSectionName(strSectionLine, &strName, &strParent);
    CString strLine;
    CString strKey;
    CString strValue;
    for (;;)
    {
        if (!ReadLine(pStream, &strLine) || !SplitKeyLine(strLine, &strKey, &strValue))
        {
            if (m_bTooLong)
                return false;
            // The line ends the section and is read again.
            pStream->Seek(m_llPos, 0);
            break;
        }
        ++m_nKeyLines;
        if (strSectionLine.GetLength() > SUB_BLOCK_SECTION && strKey.GetLength() >= 2 &&
            strKey.Left(2) == "--")
        {
            const CString strBlock =
                strKey.GetLength() > 6 ? strKey.Mid(3, strKey.GetLength() - 6) : CString();
            m_llPos = pStream->GetPosition();
            if (!ParseSubBlock(pStream, strBlock, pNode.get()))
                return false;
            continue;
        }
        pNode->SetValue(strKey, strValue);
        m_llPos = pStream->GetPosition();
    }
    CAssocTree* pParent = m_pTree->FindNode(strParent);
    (pParent ? pParent : m_pTree.get())->SetChild(pNode.release(), strName);
    return true;
}

bool CNanosurfFile::ParseSubBlock(CCommonStreamInterface* pStream, const CString& strName,
                                  CAssocTree* pParent)
{
    if (!pStream || !pParent)
        return false;
    auto pChild = std::make_unique<CAssocTree>();
    CString strLine;
    CString strKey;
    CString strValue;
    while (ReadLine(pStream, &strLine) && SplitKeyLine(strLine, &strKey, &strValue) &&
           !(strKey.GetLength() >= 2 && strKey.Left(2) == "--"))
    {
        ++m_nKeyLines;
        pChild->SetValue(strKey, strValue);
        m_llPos = pStream->GetPosition();
    }
    pStream->Seek(m_llPos, 0);
    pParent->SetChild(pChild.release(), strName);
    return !m_bTooLong;
}

int CNanosurfFile::CountChannels() const
{
    std::vector<CString> channels;
    return GetChannelList(&channels) ? static_cast<int>(channels.size()) : 0;
}

BOOL CNanosurfFile::GetChannelList(std::vector<CString>* pChannels) const
{
    if (!m_pTree || !pChannels)
        return FALSE;
    // A key line holds one key: no group or channel count beyond them can be met.
    const int nGroups = Count(m_pTree->GetValue("DataSet", "GroupCount"), m_nKeyLines);
    for (int g = 0; g < nGroups; ++g)
    {
        CString strCount;
        strCount.Format("Gr%d-Count", g);
        const int nChannels = Count(m_pTree->GetValue("DataSet", strCount), m_nKeyLines);
        for (int c = 0; c < nChannels; ++c)
            if (m_pTree->HasValue("DataSet", ChannelKey(g, c)))
                pChannels->push_back(m_pTree->GetValue("DataSet", ChannelKey(g, c)));
    }
    return TRUE;
}

std::vector<CString> CNanosurfFile::GetDataSetNames() const
{
    std::vector<CString> channels;
    GetChannelList(&channels);
    return channels;
}

NanosurfDimension_t CNanosurfFile::GetDimension(const CString& strChannel, int iAxis) const
{
    NanosurfDimension_t dimension;
    if (!m_pTree || iAxis < 0 || iAxis > 2)
        return dimension;
    CString strKey;
    strKey.Format("Dim%dName", iAxis);
    dimension.m_strName = m_pTree->GetValue(strChannel, strKey);
    strKey.Format("Dim%dUnit", iAxis);
    dimension.m_strUnit = m_pTree->GetValue(strChannel, strKey);
    if (dimension.m_strUnit == "um")
        dimension.m_strUnit = "\xB5m";
    strKey.Format("Dim%dRange", iAxis);
    dimension.m_lfRange = LoneNumber(m_pTree->GetValue(strChannel, strKey));
    strKey.Format("Dim%dMin", iAxis);
    dimension.m_lfMin = LoneNumber(m_pTree->GetValue(strChannel, strKey));
    return dimension;
}

CGraph* CNanosurfFile::BuildGraph(CCommonStreamInterface* pStream, const CString& strChannel)
{
    if (!m_pTree || !pStream)
        return nullptr;
    const int iPoints = WholeNumber(m_pTree->GetValue(strChannel, "Points"));
    const int iLines = WholeNumber(m_pTree->GetValue(strChannel, "Lines"));
    const int iBits = WholeNumber(m_pTree->GetValue(strChannel, "SaveBits"));
    const NanosurfDimension_t x = GetDimension(strChannel, 0);
    const NanosurfDimension_t y = GetDimension(strChannel, 1);
    const NanosurfDimension_t z = GetDimension(strChannel, 2);
    const int iBytes = iBits == 16 ? 2 : (iBits == 8 ? 1 : 0);
    // A short block repeats its last value, within what the file's length can stand for.
    if (iBytes == 0 || iPoints <= 0 || iLines <= 0 ||
        !FitsFillAllocation(iLines, iPoints, 1, iBytes, pStream->GetLength()))
    {
        LogMessage("[CNanosurfFile::BuildGraph] %s: %d lines of %d values of %d bits are not read",
                   strChannel.GetString(), iLines, iPoints, iBits);
        return nullptr;
    }
    std::unique_ptr<CCurve> pCurve;
    std::unique_ptr<CImageSTM> pImage;
    CString strXUnit;
    CString strYUnit;
    double lfXFactor = 1;
    double lfYFactor = 1;
    if (iLines == 1)
    {
        pCurve.reset(new (std::nothrow) CCurve("", "", 0));
        if (!pCurve || !pCurve->SetSize(1, iPoints, true))
            return nullptr;
        strXUnit = CMeasure(x.m_lfRange, x.m_strUnit).GetNormalized().GetUnit(true);
        strYUnit = CMeasure(z.m_lfRange, z.m_strUnit).GetNormalized().GetUnit(true);
        lfXFactor = ConvertUnitFactor(x.m_strUnit.GetString(), strXUnit.GetString());
        lfYFactor = ConvertUnitFactor(z.m_strUnit.GetString(), strYUnit.GetString());
        // A unit that does not convert keeps the values as they are.
        if (lfXFactor == -1)
            lfXFactor = 1;
        if (lfYFactor == -1)
            lfYFactor = 1;
    }
    else
    {
        pImage.reset(new (std::nothrow) CImageSTM);
        if (!pImage)
            return nullptr;
        pImage->SetSize(iLines, iPoints);
        if (pImage->GetRows() != iLines || pImage->GetColumns() != iPoints)
            return nullptr;
    }
    const double lfSteps = std::ldexp(1.0, iBits) - 1;
    const double lfShift = std::ldexp(1.0, iBits - 1);
    double lfMaximum = -DBL_MAX;
    double lfMinimum = DBL_MAX;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(iPoints) * static_cast<std::size_t>(iBytes));
    double lfLast = 0;
    bool bRead = false;
    for (int r = 0; r < iLines; ++r)
    {
        const auto nBytes = static_cast<std::size_t>(
            std::min<LONGLONG>(BytesLeft(pStream), static_cast<LONGLONG>(line.size())));
        if (nBytes > 0 && !pStream->ReadExactly(line.data(), nBytes))
            return nullptr;
        for (int c = 0; c < iPoints; ++c)
        {
            const auto at = static_cast<std::size_t>(c) * static_cast<std::size_t>(iBytes);
            // Values beyond the block repeat the last one read.
            if (at + static_cast<std::size_t>(iBytes) <= nBytes)
            {
                const int iRaw = iBytes == 2 ? static_cast<std::int16_t>(line[at] | line[at + 1] << 8)
                                             : static_cast<std::int8_t>(line[at]);
                lfLast = (iRaw + lfShift) / lfSteps * z.m_lfRange + z.m_lfMin;
                bRead = true;
            }
            const double lfValue = bRead ? lfLast : 0.0;
            lfMaximum = std::max(lfMaximum, lfValue);
            lfMinimum = std::min(lfMinimum, lfValue);
            const int k = iPoints - 1 - c;
            if (pImage)
                pImage->m_mxData[r][k] = lfValue;
            else
                pCurve->SetPoint(0, k, iPoints > 1 ? k * x.m_lfRange / (iPoints - 1) * lfXFactor : 0.0,
                                 lfValue * lfYFactor);
        }
    }
    if (pCurve)
    {
        pCurve->SetXAxisText(AxisText(x.m_strName, "[#x]"));
        pCurve->SetXUnit(strXUnit);
        pCurve->SetYAxisText(AxisText(z.m_strName, "[#y]"));
        pCurve->SetYUnit(strYUnit);
        pCurve->UpdateLimits(false);
        return pCurve.release();
    }
    // The limits of the values read, every one of them finite.
    pImage->SetMaximum(lfMaximum);
    pImage->SetMinimum(lfMinimum);
    const CString strName = ChannelNameOf(z.m_strUnit);
    pImage->SetAcquisitionChannel(strName);
    pImage->SetAcquisitionPrimaryChannel(strName);
    pImage->SetXAmplitude(CMeasure(x.m_lfRange, x.m_strUnit));
    pImage->SetYAmplitude(CMeasure(y.m_lfRange, y.m_strUnit));
    pImage->SetZAmplitude(CMeasure(lfMaximum - lfMinimum, z.m_strUnit));
    pImage->SetZGain(1.0);
    pImage->UpdateDACRange();
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    // A flat image, or one that is no height, gets the plain calibration.
    if (ConvertUnitFactor(pImage->GetZAmplitude().GetUnit().GetString(), "nm") != -1 && lfRange != 0)
        pImage->SetZCalibration(
            CMeasure(pImage->GetZAmplitudeInUnit("\xC5") / (lfRange * 9.1552734375e-05), "\xC5/V"));
    else
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Nanosurf files");
    return pImage.release();
}
