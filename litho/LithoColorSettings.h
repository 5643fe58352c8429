#pragma once

#include <array>
#include <utility>

#include "platform/win/Types.h"

class CParametersFile;

// The colours of the lithography face (selected, new and executed figures, the tip marker) and
// the size of the dots, kept in the settings file's "Lithography Color Settings". The lithography
// frame owns one, which reads the file when made and writes it when it goes. GUI thread only.
class CLithoColorSettings
{
public:
    static constexpr COLORREF DEFAULT_SELECTED = RGB(40, 252, 80);
    static constexpr COLORREF DEFAULT_TIP = RGB(40, 252, 80);
    static constexpr COLORREF DEFAULT_EXECUTED = RGB(252, 40, 40);
    static constexpr COLORREF DEFAULT_NEW = RGB(0, 160, 252);
    static constexpr int DEFAULT_DOT_SIZE = 3;

    // The defaults, replaced by what the file holds (null: the application's settings file).
    explicit CLithoColorSettings(CParametersFile* pFile = nullptr);
    // Written into the application's settings file.
    virtual ~CLithoColorSettings();
    CLithoColorSettings(const CLithoColorSettings&) = delete;
    CLithoColorSettings& operator=(const CLithoColorSettings&) = delete;

    // A colour only when the file holds all three of its components, each its low 8 bits; a dot
    // size below 1 becomes 1.
    void Load(CParametersFile* pFile);
    void Save(CParametersFile* pFile) const;

    COLORREF GetSelectedColor() const { return m_crSelected; }
    void SetSelectedColor(COLORREF color) { m_crSelected = color; }
    COLORREF GetTipColor() const { return m_crTip; }
    void SetTipColor(COLORREF color) { m_crTip = color; }
    COLORREF GetExecutedColor() const { return m_crExecuted; }
    void SetExecutedColor(COLORREF color) { m_crExecuted = color; }
    COLORREF GetNewColor() const { return m_crNew; }
    void SetNewColor(COLORREF color) { m_crNew = color; }
    int GetDotSize() const { return m_iDotSize; }
    void SetDotSize(int iSize) { m_iDotSize = iSize < 1 ? 1 : iSize; }

private:
    // The colours in the file's order, each by the name its three keys end with.
    using ColorEntry_t = std::pair<const char*, COLORREF CLithoColorSettings::*>;
    static const std::array<ColorEntry_t, 4>& ColorTable();

    COLORREF m_crSelected = DEFAULT_SELECTED;
    COLORREF m_crTip = DEFAULT_TIP;
    COLORREF m_crExecuted = DEFAULT_EXECUTED;
    COLORREF m_crNew = DEFAULT_NEW;
    int m_iDotSize = DEFAULT_DOT_SIZE;
};
