#include <cstring>

#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr double STEPS = 65536.0;
constexpr char DEGREE_SIGN[] = "\xBA";
constexpr char ANGSTROM[] = "\xC5";
constexpr char MICROMETRE[] = "\xB5m";

// A unit word of the headers as the program writes it: "~m" is the micro sign.
CString HeaderUnit(const char* pszWord)
{
    CString strUnit = pszWord;
    if (strUnit.Left(2) == "~m")
        strUnit = MICROMETRE + strUnit.Mid(2);
    return strUnit;
}

// A number and the unit word after it, the "~m" spelling rewritten; false without the number.
bool ScanNumberAndUnit(const CString& strText, const char* pszFormat, CMeasure* pMeasure)
{
    double lfValue = 0;
    char szUnit[64] = {};
    const int nFields = SscanfC(strText.GetString(), pszFormat, &lfValue, szUnit);
    if (nFields < 1)
        return false;
    *pMeasure = CMeasure(lfValue, nFields >= 2 ? HeaderUnit(szUnit) : CString());
    return true;
}
} // namespace

CMeasure CNanoscopeTools::GetScaledValue(const CString& strSection, const CString& strKey,
                                         const CString& strSensitivity0, const CString& strSensitivity1,
                                         bool bUseLsbValue, bool bZeroDefault) const
{
    const CString strValue = GetString(strSection, strKey);
    const CString strSoft = GetTextBetween(strValue, "[", "]");
    const CString strLsb = GetTextBetween(strValue, "(", "/LSB)");
    double lfLsb = 0;
    if (!strLsb.IsEmpty())
    {
        char szUnit[64] = {};
        SscanfC(strLsb.GetString(), "%lf %63s", &lfLsb, szUnit);
    }
    double lfHard = bZeroDefault ? 0.0 : 1.0;
    CString strHardUnit = "a.u.";
    if (const int iLsbEnd = strValue.Find("/LSB)"); iLsbEnd >= 0)
    {
        char szUnit[64] = {};
        double lfNumber = 0;
        const int nFields = SscanfC(strValue.Mid(iLsbEnd + 5).GetString(), "%lf %63s", &lfNumber, szUnit);
        if (nFields >= 1)
            lfHard = lfNumber;
        strHardUnit = nFields >= 2 ? CString(szUnit) : CString();
    }
    if (strHardUnit == DEGREE_SIGN)
        strHardUnit = "Deg";
    const double lfBase = bUseLsbValue ? lfLsb : lfHard;
    if (strSoft.IsEmpty())
        return CMeasure(lfBase, strHardUnit);

    CString strSensitivityKey = "\\@" + strSoft;
    strSensitivityKey.MakeLower();
    CString strSensitivity;
    if (HasKey(strSensitivity0, strSensitivityKey))
        strSensitivity = GetString(strSensitivity0, strSensitivityKey);
    else if (HasKey(strSensitivity1, strSensitivityKey))
        strSensitivity = GetString(strSensitivity1, strSensitivityKey);
    else
        return CMeasure(lfBase, strHardUnit);

    double lfSensitivity = 0;
    char szSensitivityUnit[64] = {};
    CString strSensitivityUnit;
    if (SscanfC(strSensitivity.GetString(), "V %lf %63s", &lfSensitivity, szSensitivityUnit) == 2)
        strSensitivityUnit = szSensitivityUnit;
    else if (SscanfC(strSensitivity.GetString(), "V %lf", &lfSensitivity) != 1)
    {
        LogMessage(
            "[CNanoscopeTools::GetScaledValue] The sensitivity \"%s\" holds no number: %s taken as %g %s",
            strSensitivity.GetString(), strKey.GetString(), lfBase, strHardUnit.GetString());
        return CMeasure(lfBase, strHardUnit);
    }
    CString strUnit;
    if (strSensitivityUnit.IsEmpty())
        strUnit = !strHardUnit.IsEmpty() ? strHardUnit : CString(strSoft == "Sens. Phase" ? "Deg" : "V");
    else if (const int iSlash = strSensitivityUnit.Find('/'); iSlash >= 0)
        strUnit = strSensitivityUnit.Left(iSlash);
    return CMeasure(lfSensitivity * lfBase, strUnit);
}

CMeasure CNanoscopeTools::GetZScale(const CString& strSection, int iFileKind,
                                    const NanoscopeSensitivitySections_t& sections, bool bRaw) const
{
    CMeasure scale;
    if (HasKey(strSection, "\\@2:z scale"))
        scale = GetScaledValue(strSection, "\\@2:z scale", sections[0], sections[1], bRaw, false);
    else if (HasKey(strSection, "\\@4:z scale"))
        scale = GetScaledValue(strSection, "\\@4:z scale", sections[0], sections[1], bRaw, false);
    else if (iFileKind == NANOSCOPE_FILE_SECTIONS)
        return GetLegacyZScale(strSection, "\\graph z range") / STEPS;
    else
        scale = GetLegacyZScale(strSection, "\\z scale");
    return bRaw ? scale : scale / STEPS;
}

CMeasure CNanoscopeTools::GetLegacyZScale(const CString& strSection, const CString& strKey) const
{
    if (!m_bVersionRead && !HasKey(strSection, strKey))
        return HasKey(strSection, "\\z magnify image")
                   ? CMeasure(GetNumber(strSection, "\\z magnify image") * 1e-7, "m")
                   : CMeasure(1.0, "a.u.");
    if (HasKey(strSection, strKey))
    {
        CMeasure scale(0.0, "");
        ScanNumberAndUnit(GetString(strSection, strKey), "%lf %63s", &scale);
        return scale;
    }
    if (HasKey(strSection, "\\z scale height"))
        return CMeasure(GetNumber(strSection, "\\z scale height"), ANGSTROM);
    if (HasKey(strSection, "\\voltam volt min") && HasKey(strSection, "\\voltam volt max"))
        return CMeasure(
            (GetNumber(strSection, "\\voltam volt max") - GetNumber(strSection, "\\voltam volt min")) / STEPS,
            "V");
    return GetDeflectionSensitivity() / STEPS;
}

CMeasure CNanoscopeTools::GetDeflectionSensitivity() const
{
    double lfNumber = 0;
    if (FindNumberInSections("\\detect sens.", &lfNumber))
        return CMeasure(lfNumber == 0.0 ? 20.0 : 20.0 / lfNumber, "nm");
    if (FindNumberInSections("\\in sensitivity", &lfNumber) ||
        FindNumberInSections("\\input attenuation mode", &lfNumber))
        return CMeasure(20.0 * lfNumber, "nm");
    return CMeasure(1.0, "a.u.");
}

CMeasure CNanoscopeTools::GetRampSize(const CString& strSection, double* pRampStart,
                                      const NanoscopeSensitivitySections_t& sections) const
{
    const auto Scaled = [&](const char* pszKey)
    { return GetScaledValue(strSection, pszKey, sections[0], sections[1], false, false); };
    if (HasKey(strSection, "\\@4:ramp size"))
    {
        // Without a begin entry the ramp starts where it was, not at the scale's default of 1.
        if (HasKey(strSection, "\\@4:ramp begin"))
            *pRampStart = Scaled("\\@4:ramp begin").GetValue(nullptr);
        return Scaled("\\@4:ramp size");
    }
    if (HasKey(strSection, "\\@4:ramp begin") && HasKey(strSection, "\\@4:ramp end"))
    {
        const CMeasure begin = Scaled("\\@4:ramp begin");
        const CMeasure end = Scaled("\\@4:ramp end");
        *pRampStart = begin.GetValue(nullptr);
        return CMeasure(end.GetValue(nullptr) - begin.GetValue(nullptr), begin.GetUnit());
    }
    if (HasKey(strSection, "\\@z scan size"))
        return Scaled("\\@z scan size");
    if (CString strScanSize; FindStringInSections("\\scan size", &strScanSize))
    {
        double lfX = 0, lfY = 0;
        char szUnit[64] = {};
        if (SscanfC(strScanSize.GetString(), "%lf %lf %63s", &lfX, &lfY, szUnit) == 3)
            return CMeasure(lfX, HeaderUnit(szUnit));
        if (SscanfC(strScanSize.GetString(), "%lf %63s", &lfX, szUnit) == 2)
            return CMeasure(lfX, HeaderUnit(szUnit));
        return CMeasure(StringToDouble(strScanSize), "nm");
    }
    if (HasKey(strSection, "\\graph scan size"))
    {
        CMeasure size(0.0, "");
        double lfX = 0, lfY = 0;
        char szUnit[64] = {};
        const int nFields = SscanfC(GetString(strSection, "\\graph scan size").GetString(), "%lf %lf %63s",
                                    &lfX, &lfY, szUnit);
        if (nFields >= 1)
            size = CMeasure(lfX, nFields >= 3 ? HeaderUnit(szUnit) : CString());
        return size;
    }
    return GetDeflectionSensitivity();
}

CString CNanoscopeTools::GetDataName(const CString& strSection, int iFileKind) const
{
    const auto Quoted = [&](const char* pszKey)
    { return GetTextBetween(GetString(strSection, pszKey), "\"", "\""); };
    if (iFileKind == NANOSCOPE_FILE_FORCE)
    {
        if (HasKey(strSection, "\\@4:image data"))
            return Quoted("\\@4:image data");
    }
    else if (HasKey(strSection, "\\@2:image data"))
        return Quoted("\\@2:image data");
    else if (HasKey(strSection, "\\@3:image data"))
        return Quoted("\\@3:image data");
    return HasKey(strSection, "\\image data") ? GetString(strSection, "\\image data") : CString();
}
