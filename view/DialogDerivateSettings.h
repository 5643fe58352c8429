#pragma once

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurve;
class CGraph;

// The derivative's interval for the curve windows: automatic, a percentage of the points of a
// line (at most 50) or a number of points (at most half of them), kept in the main settings'
// "Derivate Settings". The dialog works on a copy of the source curve, which it owns. GUI thread
// only.
class CDialogDerivateSettings : public CZoltDialog
{
public:
    static constexpr const char* SECTION = "Derivate Settings";
    static constexpr const char* KEY_AUTO = "Auto";
    static constexpr const char* KEY_PERCENTAGE = "Percentage";
    static constexpr const char* KEY_POINTS = "Points";
    static constexpr const char* KEY_PERCENTAGE_WIDTH = "Interval Width(percentage)";
    static constexpr const char* KEY_POINTS_WIDTH = "Interval Width(number of points)";
    static constexpr const char* CAPTION = "Derivate settings";

    CDialogDerivateSettings(const CGraph* pSource, CWnd* pParentWnd = nullptr);
    ~CDialogDerivateSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogDerivateSettings"; }
    // The points of a line of the source: the interval is at most half of them.
    int GetDataSize() const { return m_nDataSize; }
    // After OK: the interval in points, -1 for automatic.
    int GetIntervalWidth() const { return m_nIntervalWidth; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // What a kind of data shows before its first choice is stored: the interval in points and
    // the caption.
    void SetStartWidth(int nPoints) { m_nStartWidth = nPoints; }
    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }

private:
    static constexpr int DEFAULT_POINTS = 5;

    CCurve* m_pCopy = nullptr;
    int m_nDataSize = 0;
    int m_nIntervalWidth = -1;
    int m_nStartWidth = DEFAULT_POINTS;
    CString m_strCaption = CAPTION;
};
