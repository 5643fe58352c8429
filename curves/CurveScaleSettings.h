#pragma once

#include "platform/win/String.h"

class CParametersFile;

// One axis scale of a plot (0 bottom, 1 left, 2 top, 3 right): what is shown, how limits and ticks
// are chosen, margin and text sizes, number format and linear or "Log10" type. Its keys live in a
// settings section under "<Side> scale, <key>".
class CCurveScaleSettings
{
public:
    static constexpr const char* SCALE_TYPE_LINEAR = "Linear";
    static constexpr const char* SCALE_TYPE_LOG10 = "Log10";
    static constexpr int SCALE_MODE_MAX_MIN = 1;
    static constexpr int SCALE_MODE_AUTO = 2;
    static constexpr int SCALE_MODE_USER = 3;

    // With bFromDefaults the fields come from the defaults file of the application settings;
    // otherwise from the defaults first and then from the keys the user file holds.
    CCurveScaleSettings(CString section, int iScale, bool bFromDefaults);
    CCurveScaleSettings(const CCurveScaleSettings&) = default;
    CCurveScaleSettings& operator=(const CCurveScaleSettings&) = default;
    virtual ~CCurveScaleSettings() = default;

    // Every key read from the defaults file of the application settings; the section field stays.
    void LoadDefaultSettings(CString section);
    // Only the keys the file holds; the others leave their fields.
    void LoadSettings(CParametersFile* pFile, CString section);
    void SaveSettings(CParametersFile* pFile, CString section) const;

    CString GetSectionName() const { return m_strSection; }
    void SetSectionName(CString section) { m_strSection = section; }
    CString GetScaleType() const { return m_strScaleType; }
    void SetScaleType(CString type) { m_strScaleType = type; }
    // Case-sensitive: only "Log10" is logarithmic.
    bool IsLog10() const { return m_strScaleType == SCALE_TYPE_LOG10; }
    void GetUserLimits(double& lfMin, double& lfMax, double& lfIncrement, double& lfLogStep) const;
    void SetUserLimits(double lfMin, double lfMax, double lfIncrement, double lfLogStep);
    void SetScaleIndex(int iScale) { m_iScale = iScale; }
    int GetScaleIndex() const { return m_iScale; }

    bool IsAxisShown() const { return m_bShowAxis; }
    void SetAxisShown(bool bShow) { m_bShowAxis = bShow; }
    bool AreValuesShown() const { return m_bShowValues; }
    void SetValuesShown(bool bShow) { m_bShowValues = bShow; }
    int GetScaleMode() const { return m_iScaleMode; }
    void SetScaleMode(int iMode) { m_iScaleMode = iMode; }
    int GetMarginSize() const { return m_iMarginSize; }
    void SetMarginSize(int iSize) { m_iMarginSize = iSize; }
    double GetAutoGap() const { return m_lfAutoGap; }
    double GetZeroMarker() const { return m_lfZeroMarker; }
    void SetZeroMarker(double lfValue) { m_lfZeroMarker = lfValue; }

    bool m_bShowAxis = true;
    bool m_bShowValues = true;
    bool m_bShowTicks = true;
    bool m_bShowZeroMarker = false;
    bool m_bShowMagnitude = true;
    double m_lfZeroMarker = 0.0;
    double m_lfUserMax = 1.0;
    double m_lfUserMin = 0.0;
    double m_lfIncrement = 0.1;
    double m_lfLogStep = 1.0;
    double m_lfAutoGap = 0.2;
    int m_iMinorTicks = 1;
    int m_iCharSize = 3;
    int m_iMarginSize = 10;
    int m_iNotation = 3;
    int m_iPrecision = -1;
    int m_iScaleMode = SCALE_MODE_AUTO;
    int m_iTicksPlacement = 2;
    int m_iTextOrientation = 0;
    int m_iScale = 0;
    CString m_strSection;
    CString m_strScaleType = SCALE_TYPE_LINEAR;

private:
    // "Bottom scale, " and its kin followed by the key.
    CString KeyOf(const char* key) const;
};
