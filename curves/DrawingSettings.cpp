#include "curves/DrawingSettings.h"

#include <cfloat>
#include <new>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/ImageDrawingSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
constexpr const char* SECTION_NAMES[] = {
    "Drawing settings for curve stand alone", "Drawing settings for curve in dialogs",
    "Drawing settings for curve in browser", "Drawing settings for image"};
constexpr POINT WHOLE_LINE = {-1, -1};
} // namespace

CDrawingSettings::CDrawingSettings(int iKind) : m_iKind(iKind)
{
    const CString section = GetSectionName();
    m_pUserColors = new CCurveColorSettings(section, false);
    m_pDefaultColors = new CCurveColorSettings(section, true);
    for (int i = 0; i < SCALE_COUNT; ++i)
    {
        m_arrUserScales[i] = new CCurveScaleSettings(section, i, false);
        m_arrDefaultScales[i] = new CCurveScaleSettings(section, i, true);
    }
}

CDrawingSettings::CDrawingSettings(const CDrawingSettings& other)
    : m_arrLineRanges(other.m_arrLineRanges), m_pUserColors(new CCurveColorSettings(*other.m_pUserColors)),
      m_pDefaultColors(new CCurveColorSettings(*other.m_pDefaultColors)),
      m_ptVisibleStart(other.m_ptVisibleStart), m_ptVisibleEnd(other.m_ptVisibleEnd), m_iKind(other.m_iKind),
      m_bReversed(other.m_bReversed)
{
    for (int i = 0; i < SCALE_COUNT; ++i)
    {
        m_arrUserScales[i] = new CCurveScaleSettings(*other.m_arrUserScales[i]);
        m_arrDefaultScales[i] = new CCurveScaleSettings(*other.m_arrDefaultScales[i]);
        m_arrMaxTicks[i] = other.m_arrMaxTicks[i];
    }
}

CDrawingSettings::~CDrawingSettings()
{
    for (int i = 0; i < SCALE_COUNT; ++i)
    {
        delete m_arrUserScales[i];
        delete m_arrDefaultScales[i];
    }
    delete m_pUserColors;
    delete m_pDefaultColors;
}

CDrawingSettings* CDrawingSettings::Clone(const CDrawingSettings& source)
{
    try
    {
        if (const auto* pImage = dynamic_cast<const CImageDrawingSettings*>(&source))
            return new CImageDrawingSettings(*pImage);
        if (const auto* pCurve = dynamic_cast<const CCurveDrawingSettings*>(&source))
            return new CCurveDrawingSettings(*pCurve);
        return new CDrawingSettings(source);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDrawingSettings::Clone] Out of memory");
        return nullptr;
    }
}

void CDrawingSettings::CopyFrom(const CDrawingSettings& other)
{
    if (this == &other)
        return;
    m_arrLineRanges.Append(other.m_arrLineRanges);
    for (int i = 0; i < SCALE_COUNT; ++i)
    {
        *m_arrUserScales[i] = *other.m_arrUserScales[i];
        *m_arrDefaultScales[i] = *other.m_arrDefaultScales[i];
        m_arrMaxTicks[i] = other.m_arrMaxTicks[i];
    }
    m_ptVisibleStart = other.m_ptVisibleStart;
    m_ptVisibleEnd = other.m_ptVisibleEnd;
    *m_pUserColors = *other.m_pUserColors;
    *m_pDefaultColors = *other.m_pDefaultColors;
    SetKind(other.m_iKind, false);
    m_bReversed = other.m_bReversed;
}

void CDrawingSettings::CopyLineSettings(const CDrawingSettings& other)
{
    if (this == &other)
        return;
    m_arrLineRanges.Append(other.m_arrLineRanges);
    m_pUserColors->CopyLineSettings(*other.m_pUserColors);
    m_pDefaultColors->CopyLineSettings(*other.m_pDefaultColors);
}

CString CDrawingSettings::GetSectionNameOfKind(int iKind)
{
    return iKind >= 0 && iKind < 4 ? CString(SECTION_NAMES[iKind]) : CString();
}

void CDrawingSettings::SetKind(int iKind, bool bReload)
{
    if (iKind == m_iKind)
        return;
    m_iKind = iKind;
    const CString section = GetSectionName();
    for (CCurveScaleSettings* pScale : m_arrUserScales)
        pScale->SetSectionName(section);
    m_pUserColors->SetSectionName(section);
    if (bReload)
    {
        // The user set starts again from the new kind's defaults, as a new one does: what the file
        // leaves out must not keep the old kind's values (a preview's copy would keep no axes).
        LoadDefaultsFromDefaultFile();
        LoadUserFromDefaultFile();
        ReadSettings(GetIniFile(), "");
    }
}

void CDrawingSettings::ReadSettings(CParametersFile* pFile, CString section)
{
    if (section.IsEmpty())
        section = GetSectionName();
    for (CCurveScaleSettings* pScale : m_arrUserScales)
        pScale->LoadSettings(pFile, section);
    m_pUserColors->LoadSettings(pFile, section);
}

void CDrawingSettings::SaveSettings(CParametersFile* pFile, CString section) const
{
    if (section.IsEmpty())
        section = GetSectionName();
    for (const CCurveScaleSettings* pScale : m_arrUserScales)
        pScale->SaveSettings(pFile, section);
    m_pUserColors->SaveSettings(pFile, section);
}

void CDrawingSettings::LoadUserFromDefaultFile()
{
    for (CCurveScaleSettings* pScale : m_arrUserScales)
        pScale->LoadDefaultSettings(GetSectionName());
    m_pUserColors->LoadDefaultSettings(GetSectionName());
}

void CDrawingSettings::LoadDefaultsFromDefaultFile()
{
    for (CCurveScaleSettings* pScale : m_arrDefaultScales)
        pScale->LoadDefaultSettings(GetSectionName());
    m_pDefaultColors->LoadDefaultSettings(GetSectionName());
}

void CDrawingSettings::SetDefaultScales()
{
    for (int i = 0; i < SCALE_COUNT; ++i)
        *m_arrUserScales[i] = *m_arrDefaultScales[i];
    *m_pUserColors = *m_pDefaultColors;
}

bool CDrawingSettings::IsScaleIndex(int iScale, const char* method)
{
    if (iScale >= 0 && iScale < SCALE_COUNT)
        return true;
    LogMessage("[CDrawingSettings::%s] No scale %d", method, iScale);
    return false;
}

CCurveScaleSettings* CDrawingSettings::GetScaleSettings(int iScale) const
{
    return IsScaleIndex(iScale, "GetScaleSettings") ? m_arrUserScales[iScale] : nullptr;
}

CCurveScaleSettings* CDrawingSettings::GetDefaultScaleSettings(int iScale) const
{
    return IsScaleIndex(iScale, "GetDefaultScaleSettings") ? m_arrDefaultScales[iScale] : nullptr;
}

bool CDrawingSettings::IsScaleReversed(int iScale) const
{
    if (!IsScaleIndex(iScale, "IsScaleReversed"))
        return false;
    return m_arrUserScales[iScale]->m_lfUserMax < m_arrUserScales[iScale]->m_lfUserMin;
}

int CDrawingSettings::GetMaxTicks(int iScale) const
{
    return IsScaleIndex(iScale, "GetMaxTicks") ? m_arrMaxTicks[iScale] : DEFAULT_MAX_TICKS;
}

void CDrawingSettings::SetMaxTicks(int iScale, int iTicks)
{
    if (IsScaleIndex(iScale, "SetMaxTicks"))
        m_arrMaxTicks[iScale] = iTicks;
}

POINT CDrawingSettings::GetLineRange(int iLine) const
{
    if (m_arrLineRanges.IsEmpty())
        return WHOLE_LINE;
    if (iLine < 0 || iLine >= m_arrLineRanges.GetSize())
    {
        LogMessage("[CDrawingSettings::GetLineRange] No line %d among %d", iLine, m_arrLineRanges.GetSize());
        return WHOLE_LINE;
    }
    return m_arrLineRanges[iLine];
}

void CDrawingSettings::SetLineRange(int iLine, int iFirst, int iEnd)
{
    const POINT range = {iFirst, iEnd};
    if (iLine == -1)
    {
        if (m_arrLineRanges.IsEmpty())
            m_arrLineRanges.Add(range);
        for (POINT& entry : m_arrLineRanges)
            entry = range;
        return;
    }
    if (iLine < 0 || iLine >= m_arrLineRanges.GetSize())
    {
        LogMessage("[CDrawingSettings::SetLineRange] No line %d among %d", iLine, m_arrLineRanges.GetSize());
        return;
    }
    m_arrLineRanges[iLine] = range;
}

void CDrawingSettings::SetLineCount(int iLines)
{
    m_pUserColors->SetNumberOfLines(iLines, false);
    m_pDefaultColors->SetNumberOfLines(iLines, true);
    for (int i = 0; i < iLines; ++i)
        m_arrLineRanges.Add(WHOLE_LINE);
}

COLORREF CDrawingSettings::GetBackgroundColor() const
{
    return m_pUserColors->GetBackgroundColor();
}

void CDrawingSettings::SetBackgroundColor(COLORREF color)
{
    m_pUserColors->SetBackgroundColor(color);
}

void CDrawingSettings::SetFrameColor(COLORREF color)
{
    m_pUserColors->SetFrameColor(color);
}

void CDrawingSettings::SetNumbersColor(COLORREF color)
{
    m_pUserColors->SetNumbersColor(color);
}

COLORREF CDrawingSettings::GetAverageColor() const
{
    return m_pUserColors->GetAverageColor();
}

bool CDrawingSettings::IsAverageShown() const
{
    return m_pUserColors->IsAverageShown();
}

void CDrawingSettings::SetShowAverage(bool bShow)
{
    m_pUserColors->SetAverageShown(bShow);
}

int CDrawingSettings::GetNumberOfLines() const
{
    return m_pUserColors->GetNumberOfLines();
}

COLORREF CDrawingSettings::GetLineColor(int iLine) const
{
    return m_pUserColors->GetLineColor(iLine);
}

void CDrawingSettings::SetLineColor(int iLine, COLORREF color)
{
    m_pUserColors->SetLineColor(iLine, color);
}

int CDrawingSettings::GetLineStyle(int iLine) const
{
    return m_pUserColors->GetLineStyle(iLine);
}

void CDrawingSettings::SetLineStyle(int iLine, int iStyle)
{
    m_pUserColors->SetLineStyle(iStyle, iLine);
}

bool CDrawingSettings::IsLineShown(int iLine) const
{
    return m_pUserColors->IsLineShown(iLine);
}

void CDrawingSettings::SetLineShown(int iLine, bool bShow)
{
    m_pUserColors->SetLineShown(iLine, bShow);
}

double CDrawingSettings::GetMinX(int, int) const
{
    return -DBL_MAX;
}

double CDrawingSettings::GetMinY(int, int) const
{
    return -DBL_MAX;
}

double CDrawingSettings::GetMaxX(int, int) const
{
    return DBL_MAX;
}

double CDrawingSettings::GetMaxY(int, int) const
{
    return DBL_MAX;
}
