#include "curves/CurveColorSettings.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr const char* KEY_BACKGROUND = "Background color";
constexpr const char* KEY_FRAME = "Frame color";
constexpr const char* KEY_AXIS = "Axis color";
constexpr const char* KEY_GRID = "Grid color";
constexpr const char* KEY_SCALES = "Scales color";
constexpr const char* KEY_NUMBERS = "Numbers color";
constexpr const char* KEY_LINE_COLOR = "Line color";
constexpr const char* KEY_PEN_STYLE = "Pen style";
constexpr const char* KEY_PEN_WIDTH = "Pen width";
constexpr const char* KEY_LINE_STYLE = "Line style";
constexpr const char* KEY_SHOW_LINE = "Show line";
constexpr const char* KEY_AVERAGE_COLOR = "Average color";
constexpr const char* KEY_AVERAGE_PEN_STYLE = "Average pen style";
constexpr const char* KEY_AVERAGE_PEN_WIDTH = "Average pen width";
constexpr const char* KEY_AVERAGE_LINE_STYLE = "Average line style";

// What a line gets when no settings file is there to say.
constexpr COLORREF FALLBACK_LINE_COLOR = 0;
constexpr int FALLBACK_PEN_WIDTH = 1;

CString LineKey(int k, const char* key)
{
    CString text;
    text.Format("Line %i, %s", k, key);
    return text;
}

// The key numbers of lines 0 .. count - 1: a source that defines fewer lines than asked repeats
// them. isMissing(k) tells whether the source lacks line k; it is asked for lines from firstProbed
// on until a cycle is known.
void ForEachLineKey(int count, int firstProbed, const std::function<bool(int)>& isMissing,
                    const std::function<void(int, int)>& line)
{
    int cycle = 0;
    for (int i = 0; i < count; ++i)
    {
        int k = cycle > 0 ? (i + 1) % cycle : i;
        if (cycle <= 0 && i >= firstProbed && isMissing(k))
        {
            cycle = i;
            if (cycle > 0)
                k = (i + 1) % cycle;
        }
        line(i, k);
    }
}

// Entry i, the last one for an index past the end; the fallback, with a log line, otherwise.
template <class T> T EntryOrLast(const CArray<T>& items, int i, T fallback, const char* method)
{
    if (i < 0 || items.IsEmpty())
    {
        LogMessage("[CCurveColorSettings::%s] No line %d among %d", method, i, items.GetSize());
        return fallback;
    }
    return items[i < items.GetSize() ? i : items.GetSize() - 1];
}

template <class T> void SetEntry(CArray<T>& items, int i, T value, const char* method)
{
    if (i < 0 || i >= items.GetSize())
    {
        LogMessage("[CCurveColorSettings::%s] No line %d among %d", method, i, items.GetSize());
        return;
    }
    items[i] = value;
}
} // namespace

CCurveColorSettings::CCurveColorSettings(CString section, bool bFromDefaults) : m_strSection(section)
{
    if (bFromDefaults)
        LoadDefaultSettings(section);
    else
        LoadSettings(GetIniFile(), section);
}

void CCurveColorSettings::CopyLineSettings(const CCurveColorSettings& other)
{
    m_arrLineColors.Copy(other.m_arrLineColors);
    m_arrShowLine.Copy(other.m_arrShowLine);
    m_arrLineStyles.Copy(other.m_arrLineStyles);
    m_arrPenStyles.Copy(other.m_arrPenStyles);
    m_arrPenWidths.Copy(other.m_arrPenWidths);
    m_crAverage = other.m_crAverage;
}

COLORREF CCurveColorSettings::GetLineColor(int iLine) const
{
    return EntryOrLast(m_arrLineColors, iLine, FALLBACK_LINE_COLOR, "GetLineColor");
}

int CCurveColorSettings::GetPenStyle(int iLine) const
{
    return EntryOrLast(m_arrPenStyles, iLine, 0, "GetPenStyle");
}

int CCurveColorSettings::GetPenWidth(int iLine) const
{
    return EntryOrLast(m_arrPenWidths, iLine, FALLBACK_PEN_WIDTH, "GetPenWidth");
}

int CCurveColorSettings::GetLineStyle(int iLine) const
{
    return iLine >= 0 && iLine < m_arrLineStyles.GetSize() ? m_arrLineStyles[iLine] : 0;
}

bool CCurveColorSettings::IsLineShown(int iLine) const
{
    const int count = m_arrShowLine.GetSize();
    if (iLine == -1 || iLine == count)
        return m_bShowAverage;
    if (iLine < 0)
        return false;
    if (iLine > count)
        return count > 0 ? m_arrShowLine[count - 1] != FALSE : m_bShowAverage;
    return m_arrShowLine[iLine] != FALSE;
}

void CCurveColorSettings::SetLineColor(int iLine, COLORREF color)
{
    SetEntry(m_arrLineColors, iLine, color, "SetLineColor");
}

void CCurveColorSettings::SetPenStyle(int iLine, int iStyle)
{
    SetEntry(m_arrPenStyles, iLine, iStyle, "SetPenStyle");
}

void CCurveColorSettings::SetPenWidth(int iLine, int iWidth)
{
    SetEntry(m_arrPenWidths, iLine, iWidth, "SetPenWidth");
}

void CCurveColorSettings::SetLineShown(int iLine, bool bShow)
{
    SetEntry(m_arrShowLine, iLine, bShow ? TRUE : FALSE, "SetLineShown");
}

void CCurveColorSettings::SetLineStyle(int iStyle, int iLine)
{
    if (iLine != -1)
    {
        SetEntry(m_arrLineStyles, iLine, iStyle, "SetLineStyle");
        return;
    }
    if (m_arrLineStyles.IsEmpty())
        m_arrLineStyles.Add(iStyle);
    for (int& style : m_arrLineStyles)
        style = iStyle;
    m_iAverageLineStyle = iStyle;
}

void CCurveColorSettings::LoadSettings(CParametersFile* pFile, CString section)
{
    if (!pFile)
        return;
    auto color = [&](const char* key, COLORREF& field)
    {
        if (pFile->HasKey(section, key))
            field = pFile->GetColor(section, key);
    };
    auto number = [&](const CString& key, int& field)
    {
        if (pFile->HasKey(section, key))
            field = static_cast<int>(pFile->GetNumber(section, key));
    };
    color(KEY_BACKGROUND, m_crBackground);
    color(KEY_FRAME, m_crFrame);
    color(KEY_AXIS, m_crAxis);
    color(KEY_GRID, m_crGrid);
    color(KEY_SCALES, m_crScales);
    color(KEY_NUMBERS, m_crNumbers);
    ForEachLineKey(
        GetNumberOfLines(), 0, [&](int k) { return !pFile->HasKey(section, LineKey(k, KEY_PEN_WIDTH)); },
        [&](int i, int k)
        {
            number(LineKey(k, KEY_PEN_WIDTH), m_arrPenWidths[i]);
            number(LineKey(k, KEY_PEN_STYLE), m_arrPenStyles[i]);
            if (pFile->HasKey(section, LineKey(k, KEY_LINE_COLOR)))
                m_arrLineColors[i] = pFile->GetColor(section, LineKey(k, KEY_LINE_COLOR));
            number(LineKey(k, KEY_LINE_STYLE), m_arrLineStyles[i]);
            const CString showKey = LineKey(k, KEY_SHOW_LINE);
            m_arrShowLine[i] =
                !pFile->HasKey(section, showKey) || pFile->GetBool(section, showKey) ? TRUE : FALSE;
        });
    color(KEY_AVERAGE_COLOR, m_crAverage);
    number(KEY_AVERAGE_PEN_STYLE, m_iAveragePenStyle);
    number(KEY_AVERAGE_PEN_WIDTH, m_iAveragePenWidth);
    number(KEY_AVERAGE_LINE_STYLE, m_iAverageLineStyle);
}

void CCurveColorSettings::LoadDefaultSettings(CString section)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    auto number = [&](const CString& key) { return static_cast<int>(pIni->GetDefaultNumber(section, key)); };
    m_crBackground = pIni->GetDefaultColor(section, KEY_BACKGROUND);
    m_crFrame = pIni->GetDefaultColor(section, KEY_FRAME);
    m_crAxis = pIni->GetDefaultColor(section, KEY_AXIS);
    m_crGrid = pIni->GetDefaultColor(section, KEY_GRID);
    m_crScales = pIni->GetDefaultColor(section, KEY_SCALES);
    m_crNumbers = pIni->GetDefaultColor(section, KEY_NUMBERS);
    ForEachLineKey(
        GetNumberOfLines(), 0, [&](int k) { return number(LineKey(k, KEY_PEN_WIDTH)) == 0; },
        [&](int i, int k)
        {
            m_arrPenWidths[i] = number(LineKey(k, KEY_PEN_WIDTH));
            m_arrPenStyles[i] = number(LineKey(k, KEY_PEN_STYLE));
            m_arrLineColors[i] = pIni->GetDefaultColor(section, LineKey(k, KEY_LINE_COLOR));
            m_arrLineStyles[i] = number(LineKey(k, KEY_LINE_STYLE));
            const CString showKey = LineKey(k, KEY_SHOW_LINE);
            m_arrShowLine[i] =
                !pIni->HasDefault(section, showKey) || pIni->GetDefaultBool(section, showKey) ? TRUE : FALSE;
        });
    m_crAverage = pIni->GetDefaultColor(section, KEY_AVERAGE_COLOR);
    m_iAveragePenStyle = number(KEY_AVERAGE_PEN_STYLE);
    m_iAveragePenWidth = number(KEY_AVERAGE_PEN_WIDTH);
    m_iAverageLineStyle = number(KEY_AVERAGE_LINE_STYLE);
}

void CCurveColorSettings::SaveSettings(CParametersFile* pFile, CString section) const
{
    if (!pFile)
        return;
    pFile->SetColor(section, KEY_BACKGROUND, m_crBackground);
    pFile->SetColor(section, KEY_FRAME, m_crFrame);
    pFile->SetColor(section, KEY_AXIS, m_crAxis);
    pFile->SetColor(section, KEY_GRID, m_crGrid);
    pFile->SetColor(section, KEY_SCALES, m_crScales);
    pFile->SetColor(section, KEY_NUMBERS, m_crNumbers);
    for (int i = 0; i < GetNumberOfLines(); ++i)
    {
        pFile->SetColor(section, LineKey(i, KEY_LINE_COLOR), m_arrLineColors[i]);
        pFile->SetInt(section, LineKey(i, KEY_PEN_STYLE), m_arrPenStyles[i]);
        pFile->SetInt(section, LineKey(i, KEY_PEN_WIDTH), m_arrPenWidths[i]);
        pFile->SetInt(section, LineKey(i, KEY_LINE_STYLE), m_arrLineStyles[i]);
        pFile->SetBool(section, LineKey(i, KEY_SHOW_LINE), m_arrShowLine[i] != FALSE);
    }
    pFile->SetColor(section, KEY_AVERAGE_COLOR, m_crAverage);
    pFile->SetInt(section, KEY_AVERAGE_PEN_STYLE, m_iAveragePenStyle);
    pFile->SetInt(section, KEY_AVERAGE_PEN_WIDTH, m_iAveragePenWidth);
    pFile->SetInt(section, KEY_AVERAGE_LINE_STYLE, m_iAverageLineStyle);
}

void CCurveColorSettings::SetNumberOfLines(int iCount, bool bFromDefaults)
{
    iCount = iCount > 0 ? iCount : 0;
    CIniFile* pIni = GetIniFile();
    const CString section = m_strSection;
    auto hasKey = [&](const CString& key)
    { return pIni && (pIni->HasDefault(section, key) || (!bFromDefaults && pIni->HasKey(section, key))); };
    auto color = [&](const CString& key)
    {
        if (!pIni)
            return FALLBACK_LINE_COLOR;
        return bFromDefaults ? pIni->GetDefaultColor(section, key) : pIni->GetColor(section, key);
    };
    auto number = [&](const CString& key, int fallback)
    {
        if (!pIni)
            return fallback;
        return static_cast<int>(bFromDefaults ? pIni->GetDefaultNumber(section, key)
                                              : pIni->GetNumber(section, key));
    };
    auto flag = [&](const CString& key)
    {
        if (!hasKey(key))
            return true;
        return bFromDefaults ? pIni->GetDefaultBool(section, key) : pIni->GetBool(section, key);
    };

    // Lines that stay keep what they have; only added lines read the source, their key numbers
    // counted from line 0 so that the source's cycle stays the same.
    const int kept = std::min(iCount, GetNumberOfLines());
    m_arrLineColors.SetSize(kept);
    m_arrShowLine.SetSize(kept);
    for (CArray<int>* pItems : {&m_arrLineStyles, &m_arrPenStyles, &m_arrPenWidths})
        pItems->SetSize(std::min(kept, pItems->GetSize()));
    struct Read_t
    {
        CArray<int>* pItems;
        const char* key;
        int fallback;
    };
    const Read_t lists[] = {{&m_arrLineStyles, KEY_LINE_STYLE, 0},
                            {&m_arrPenStyles, KEY_PEN_STYLE, 0},
                            {&m_arrPenWidths, KEY_PEN_WIDTH, FALLBACK_PEN_WIDTH}};
    // Lines of one key number read alike: each key is read once, however many lines repeat it
    // (a curve of every point of a map has tens of thousands).
    struct LineRead_t
    {
        std::optional<COLORREF> color;
        std::optional<int> items[std::size(lists)];
        std::optional<BOOL> show;
    };
    std::unordered_map<int, LineRead_t> read;
    ForEachLineKey(
        iCount, 1, [&](int k) { return !hasKey(LineKey(k, KEY_LINE_COLOR)); },
        [&](int i, int k)
        {
            LineRead_t& values = read[k];
            if (i >= m_arrLineColors.GetSize())
            {
                if (!values.color)
                    values.color = color(LineKey(k, KEY_LINE_COLOR));
                m_arrLineColors.Add(*values.color);
            }
            for (std::size_t j = 0; j < std::size(lists); ++j)
                if (i >= lists[j].pItems->GetSize())
                {
                    if (!values.items[j])
                        values.items[j] = number(LineKey(k, lists[j].key), lists[j].fallback);
                    lists[j].pItems->Add(*values.items[j]);
                }
            if (i >= m_arrShowLine.GetSize())
            {
                if (!values.show)
                    values.show = flag(LineKey(k, KEY_SHOW_LINE)) ? TRUE : FALSE;
                m_arrShowLine.Add(*values.show);
            }
        });
}
