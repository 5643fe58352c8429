#include "formats/nanoscope/NanoscopeTools.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReaderContext.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}
} // namespace

LONGLONG NanoscopeFileOffset(double lfOffset, LONGLONG llLength)
{
    return lfOffset <= static_cast<double>(llLength) ? static_cast<LONGLONG>(lfOffset) : llLength + 1;
}

CNanoscopeTools::CNanoscopeTools() = default;

CNanoscopeTools::~CNanoscopeTools() = default;

std::unique_ptr<CNanoscopeParser> CNanoscopeTools::Make()
{
    return std::make_unique<CNanoscopeTools>();
}

CString CNanoscopeTools::ParseHeaderLine(const CString& strLine, const CString& strSection, int* pCounter)
{
    if (strLine.Left(2) == "\\*" || strLine.Left(2) == "?*")
    {
        ++*pCounter;
        CString strName;
        strName.Format("%02d_%s", *pCounter, strLine.GetString());
        // The catalogue keeps the file's order however many sections it holds.
        m_arrCatalogue.push_back(strName);
        m_mapSections[strName];
        return strName;
    }
    if (strLine.Left(6) == "\\Date:")
    {
        ParseDateLine(strLine);
        return strSection;
    }
    const int iSplit = strLine.Find(": ");
    const CString strKey = iSplit < 0 ? CString() : strLine.Left(iSplit);
    const CString strValue = iSplit < 0 ? strLine.Mid(1) : strLine.Mid(iSplit + 2);
    if (Lower(strKey) == "\\version")
    {
        m_bVersionRead = true;
        char* pEnd = nullptr;
        const long long llVersion = std::strtoll(strValue.GetString(), &pEnd, 0);
        if (pEnd != strValue.GetString())
            m_iVersion = static_cast<int>(static_cast<std::uint32_t>(llVersion));
    }
    // As in a parameters file, entries without a section or a key are not kept.
    if (!strSection.IsEmpty() && !strKey.IsEmpty())
        m_mapSections[strSection][Lower(strKey)] = strValue;
    return strSection;
}

void CNanoscopeTools::ParseDateLine(const CString& strLine)
{
    int iHour = 0, iMinute = 0, iSecond = 0, iDay = 1, iMonth = 1, iYear = 1980;
    char szMarker[64] = {}, szWeekday[64] = {}, szMonth[64] = {};
    int iTimeHour = 0, iTimeMinute = 0, iTimeSecond = 0, iTimeDay = 0, iTimeYear = 0;
    const int nFields =
        SscanfC(strLine.GetString(), "\\Date: %d:%d:%d %63s %63s %63s %d %d", &iTimeHour, &iTimeMinute,
                &iTimeSecond, szMarker, szWeekday, szMonth, &iTimeDay, &iTimeYear);
    if (nFields == 8)
    {
        iHour = iTimeHour;
        iMinute = iTimeMinute;
        iSecond = iTimeSecond;
        iDay = iTimeDay;
        iYear = iTimeYear;
        for (int i = 0; i < 12; ++i)
            if (std::strcmp(szMonth, MONTHS[i]) == 0)
                iMonth = i + 1;
    }
    else
    {
        // A time of day read whole stands beside a day-month-year date.
        if (nFields >= 3)
        {
            iHour = iTimeHour;
            iMinute = iTimeMinute;
            iSecond = iTimeSecond;
        }
        int iDashDay = 0, iDashMonth = 0, iDashYear = 0;
        const int nDate =
            SscanfC(strLine.GetString(), "\\Date: %d-%d-%d", &iDashDay, &iDashMonth, &iDashYear);
        if (nDate >= 1)
            iDay = iDashDay;
        if (nDate >= 2)
            iMonth = iDashMonth;
        if (nDate >= 3)
            iYear = iDashYear;
    }
    CDateTime date;
    date.SetDay(iDay);
    date.SetMonth(iMonth);
    date.SetYear(iYear);
    date.SetHour(iHour);
    date.SetMinute(iMinute);
    date.SetSecond(iSecond);
    m_dtDate = date;
}

CString CNanoscopeTools::StripSectionNumber(const CString& strName)
{
    const int iUnderscore = strName.Find('_');
    return iUnderscore < 0 ? strName : strName.Mid(iUnderscore + 1);
}

_eNanoscopeFileKind CNanoscopeTools::GetFileKind() const
{
    if (m_arrCatalogue.empty())
        return NANOSCOPE_FILE_IMAGES;
    const CString strName = StripSectionNumber(m_arrCatalogue[0]);
    if (strName.Left(17) == "\\*Force file list")
        return NANOSCOPE_FILE_FORCE;
    if (strName.Left(17) == "?*Force file list")
        return NANOSCOPE_FILE_FORCE_TEXT;
    if (strName.Left(19) == "\\*File Section list")
        return NANOSCOPE_FILE_SECTIONS;
    return NANOSCOPE_FILE_IMAGES;
}

bool CNanoscopeTools::IsForceVolumeFile() const
{
    return !m_arrCatalogue.empty() && IsForceVolumeSection(m_arrCatalogue[0]);
}

bool CNanoscopeTools::IsForceVolumeSection(const CString& strSection) const
{
    return IsNanoscopeForceVolumeContext(GetString(strSection, "\\start context"));
}

bool CNanoscopeTools::HasKey(const CString& strSection, const CString& strKey) const
{
    const auto section = m_mapSections.find(strSection);
    return section != m_mapSections.end() && section->second.count(Lower(strKey)) > 0;
}

CString CNanoscopeTools::GetString(const CString& strSection, const CString& strKey) const
{
    const auto section = m_mapSections.find(strSection);
    if (section == m_mapSections.end())
        return CString();
    const auto entry = section->second.find(Lower(strKey));
    return entry == section->second.end() ? CString() : entry->second;
}

double CNanoscopeTools::GetNumber(const CString& strSection, const CString& strKey) const
{
    const CString strValue = GetString(strSection, strKey);
    return strValue.IsEmpty() ? 0.0 : AtofC(strValue.GetString());
}

bool CNanoscopeTools::FindNumberInSections(const CString& strKey, double* pNumber) const
{
    for (std::size_t i = 1; i < m_arrCatalogue.size(); ++i)
        if (HasKey(m_arrCatalogue[i], strKey))
        {
            *pNumber = GetNumber(m_arrCatalogue[i], strKey);
            return true;
        }
    return false;
}

bool CNanoscopeTools::FindStringInSections(const CString& strKey, CString* pText) const
{
    for (std::size_t i = 1; i < m_arrCatalogue.size(); ++i)
        if (HasKey(m_arrCatalogue[i], strKey))
        {
            *pText = GetString(m_arrCatalogue[i], strKey);
            return true;
        }
    return false;
}

void CNanoscopeTools::AddHeaderLine(const CString& strLine)
{
    m_strCurrentSection = ParseHeaderLine(strLine, m_strCurrentSection, &m_iSectionCounter);
}

CString CNanoscopeTools::GetSectionTitle(int iSection) const
{
    return iSection >= 0 && iSection < GetSectionCount()
               ? StripSectionNumber(m_arrCatalogue[static_cast<std::size_t>(iSection)])
               : CString();
}

CString CNanoscopeTools::GetSectionString(int iSection, const CString& strKey) const
{
    return iSection >= 0 && iSection < GetSectionCount()
               ? GetString(m_arrCatalogue[static_cast<std::size_t>(iSection)], strKey)
               : CString();
}

NanoscopeSensitivitySections_t CNanoscopeTools::SensitivitySectionsBefore(int iSection) const
{
    NanoscopeSensitivitySections_t sections;
    const bool bForceVolume = IsForceVolumeFile();
    for (int j = 1; j < iSection && j < GetSectionCount(); ++j)
    {
        const CString& strSection = m_arrCatalogue[static_cast<std::size_t>(j)];
        const CString strTitle = StripSectionNumber(strSection);
        if (const int iSlot = NanoscopeScanSectionIndex(strTitle); iSlot >= 0)
            sections[static_cast<std::size_t>(iSlot)] = strSection;
        else if (bForceVolume && NanoscopeSectionKind(strTitle) == _eNanoscopeSection::IMAGE)
            sections[3] = strSection;
    }
    return sections;
}

CImageSTM* CNanoscopeTools::ReadNanoscopeImage(CCommonStreamInterface* pStream, const CString&, int iSection,
                                               const CString&)
{
    if (iSection < 1 || iSection >= GetSectionCount())
        return nullptr;
    return ReadImage(pStream, m_arrCatalogue[static_cast<std::size_t>(iSection)], GetFileKind(),
                     SensitivitySectionsBefore(iSection));
}

CCurve* CNanoscopeTools::ReadNanoscopeCurves(CCommonStreamInterface* pStream, const CString&, int iSection,
                                             const CString&)
{
    if (iSection < 1 || iSection >= GetSectionCount())
        return nullptr;
    return ReadForceCurve(pStream, m_arrCatalogue[static_cast<std::size_t>(iSection)], GetFileKind(),
                          SensitivitySectionsBefore(iSection));
}

CImageSpectroscopyImaging* CNanoscopeTools::ReadNanoscopeForceVolume(CCommonStreamInterface* pStream,
                                                                     const CString&, int iSection,
                                                                     const CString&, int iPart)
{
    if (iSection < 1 || iSection >= GetSectionCount())
        return nullptr;
    return ReadForceVolume(pStream, m_arrCatalogue[static_cast<std::size_t>(iSection)], iPart == 1,
                           GetFileKind(), SensitivitySectionsBefore(iSection));
}

void CNanoscopeTools::ReadHeader(CCommonStreamInterface* pStream)
{
    CString strLine;
    while (ReadNanoscopeLine(pStream, &strLine) && !IsNanoscopeHeaderEnd(strLine))
        AddHeaderLine(strLine);
}

int CNanoscopeTools::CountNanoscopeGraphs(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    m_bVersionRead = false;
    ReadHeader(pStream);
    const bool bForceVolume = IsForceVolumeFile();
    int nGraphs = 0;
    for (int i = 1; i < GetSectionCount(); ++i)
    {
        const _eNanoscopeSection eKind = NanoscopeSectionKind(GetSectionTitle(i));
        if (eKind == _eNanoscopeSection::IMAGE)
            nGraphs += bForceVolume ? 0 : 1;
        else if (eKind == _eNanoscopeSection::CURVES)
            nGraphs += IsForceVolumeSection(m_arrCatalogue[static_cast<std::size_t>(i)]) ? 2 : 1;
    }
    pStream->SeekToBegin();
    return nGraphs;
}
