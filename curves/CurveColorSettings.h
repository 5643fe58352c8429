#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CParametersFile;

// The colours and pens of one curve drawing: six plot colours and, per line and for the average
// line, a colour, a pen style (0 solid, 1 dash, 2 dot, 3 dash-dot), a pen width, a drawing style
// (0 lines, 1 circles, 2 lines and circles, 3 bars, 4 pairs) and a show flag. The five per-line
// arrays always hold one entry per line.
class CCurveColorSettings
{
public:
    static constexpr int STYLE_BARS = 3;

    // The plot colours and average values from the defaults file (bFromDefaults) or from the
    // application settings file; no lines.
    CCurveColorSettings(CString section, bool bFromDefaults);
    CCurveColorSettings(const CCurveColorSettings&) = default;
    CCurveColorSettings& operator=(const CCurveColorSettings&) = default;
    virtual ~CCurveColorSettings() = default;

    // The five per-line arrays and the average colour.
    void CopyLineSettings(const CCurveColorSettings& other);
    CString GetSectionName() const { return m_strSection; }
    void SetSectionName(CString section) { m_strSection = section; }

    int GetNumberOfLines() const { return m_arrLineColors.GetSize(); }
    // An index at or past the end gives the last entry; a negative index or an empty list is
    // refused with a log line and answers black, solid or width 1.
    COLORREF GetLineColor(int iLine) const;
    int GetPenStyle(int iLine) const;
    int GetPenWidth(int iLine) const;
    // 0 (lines) outside the list.
    int GetLineStyle(int iLine) const;
    // -1 or the number of lines asks for the average; a larger index gives the last line's flag.
    bool IsLineShown(int iLine) const;
    // Indexes outside the list are refused with a log line.
    void SetLineColor(int iLine, COLORREF color);
    void SetPenStyle(int iLine, int iStyle);
    void SetPenWidth(int iLine, int iWidth);
    void SetLineShown(int iLine, bool bShow);
    // Line -1 sets every line and the average; an empty list first gets one entry.
    void SetLineStyle(int iStyle, int iLine);

    bool IsAverageShown() const { return m_bShowAverage; }
    void SetAverageShown(bool bShow) { m_bShowAverage = bShow; }
    COLORREF GetAverageColor() const { return m_crAverage; }
    void SetAverageColor(COLORREF color) { m_crAverage = color; }
    int GetAveragePenStyle() const { return m_iAveragePenStyle; }
    int GetAveragePenWidth() const { return m_iAveragePenWidth; }
    int GetAverageLineStyle() const { return m_iAverageLineStyle; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    void SetFrameColor(COLORREF color) { m_crFrame = color; }
    COLORREF GetNumbersColor() const { return m_crNumbers; }
    void SetNumbersColor(COLORREF color) { m_crNumbers = color; }
    COLORREF GetAxisColor() const { return m_crAxis; }
    COLORREF GetScalesColor() const { return m_crScales; }
    COLORREF GetGridColor() const { return m_crGrid; }

    // Only the keys the file holds; lines that the file lacks repeat the lines it defines.
    void LoadSettings(CParametersFile* pFile, CString section);
    void LoadDefaultSettings(CString section);
    void SaveSettings(CParametersFile* pFile, CString section) const;
    // Resizes to iCount lines: lines that stay keep every setting, added lines read theirs from the
    // application settings file (or its defaults); shrinking drops the surplus.
    void SetNumberOfLines(int iCount, bool bFromDefaults);

    CArray<COLORREF> m_arrLineColors;
    COLORREF m_crAverage = 0;
    // BOOL rather than bool: the framework array hands out references to its elements.
    CArray<BOOL> m_arrShowLine;
    bool m_bShowAverage = false;
    CArray<int> m_arrLineStyles;
    int m_iAverageLineStyle = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crFrame = 0;
    COLORREF m_crNumbers = 0;
    COLORREF m_crAxis = 0;
    COLORREF m_crScales = 0;
    COLORREF m_crGrid = 0xC0C0C0;
    CArray<int> m_arrPenStyles;
    int m_iAveragePenStyle = 0;
    CArray<int> m_arrPenWidths;
    int m_iAveragePenWidth = 1;
    CString m_strSection;
};
