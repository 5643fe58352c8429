#include "acquisition/PiezoFile.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/MessageBox.h"

namespace
{
CPiezoFile* s_pPiezoFile = nullptr;

constexpr const char* KEY_ROWS = "NumRows";
constexpr const char* KEY_COLUMNS = "NumCols";
constexpr const char* KEY_SIZE_X = "SizeX (DACUnits)";
constexpr const char* KEY_SIZE_Y = "SizeY (DACUnits)";
constexpr const char* KEY_FREQUENCY = "Original image frequency (Hz)_";
constexpr const char* KEY_XY_GAIN = "XY Gain_";
constexpr const char* KEY_DIRECTION_X = "Original image direction x";
constexpr const char* KEY_DIRECTION_Y = "Original image direction y";
// The keys of a set besides its coefficients, each followed by the set's index.
constexpr const char* SET_KEYS[] = {KEY_ROWS,      KEY_COLUMNS, KEY_SIZE_X,      KEY_SIZE_Y,
                                    KEY_FREQUENCY, KEY_XY_GAIN, KEY_DIRECTION_X, KEY_DIRECTION_Y};
constexpr const char* POLYNOMIALS[] = {"a", "b", "Inv_a", "Inv_b"};
constexpr const char* NO_VALID_NAME = "No Valid Name. Please type another";

bool UserFileExists()
{
    return FileExists(AppendPathName(CIniFile::GetIniFolder(), CPiezoFile::USER_FILE));
}

CString SetKey(const char* pszKey, int iSet)
{
    CString strKey;
    strKey.Format("%s%d", pszKey, iSet);
    return strKey;
}

CString CoefficientKey(const char* pszPolynomial, int iSet, int j)
{
    CString strKey;
    strKey.Format("%s%d_%d", pszPolynomial, iSet, j);
    return strKey;
}

int Truncated(double lfValue)
{
    if (!std::isfinite(lfValue))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(lfValue, -2147483648.0, 2147483647.0)));
}
} // namespace

CPiezoFile* GetPiezoFile()
{
    return s_pPiezoFile;
}

void SetPiezoFile(CPiezoFile* pFile)
{
    s_pPiezoFile = pFile;
}

CPiezoFile::CPiezoFile() : CIniFile(USER_FILE, DEFAULT_FILE, false, "", false, "", UserFileExists()) {}

int CPiezoFile::ReadSetCount(const CString& strName)
{
    return Truncated(GetNumber(strName, KEY_SET_COUNT));
}

void CPiezoFile::LoadSet(const CString& strName, int iSet)
{
    if (strName.IsEmpty())
    {
        ShowMessageBox(NO_VALID_NAME, MB_OK);
        return;
    }
    const int iCount = ReadSetCount(strName);
    if (iCount <= 0)
    {
        LogMessage("[CPiezoFile::LoadSet] \"%s\" holds no set (count %d): nothing loaded",
                   strName.GetString(), iCount);
        return;
    }
    const int n = std::clamp(iSet, 0, std::min(iCount, MAX_SETS) - 1);
    CStringsArray arrKeys;
    GetCoefficientKeys(strName, n, arrKeys);
    for (int i = 0; i < arrKeys.GetSize(); ++i)
        if (!HasKey(strName, arrKeys[i]))
        {
            LogMessage("[CPiezoFile::LoadSet] \"%s\" set %d has no \"%s\": nothing loaded",
                       strName.GetString(), n, arrKeys[i].GetString());
            ShowMessageBox("Error reading Non Linear Coefficients", MB_OK | MB_ICONERROR);
            return;
        }
    m_iSizeX = Truncated(GetNumber(strName, SetKey(KEY_SIZE_X, n)));
    m_iSizeY = Truncated(GetNumber(strName, SetKey(KEY_SIZE_Y, n)));
    m_iRows = Truncated(GetNumber(strName, SetKey(KEY_ROWS, n)));
    m_iColumns = Truncated(GetNumber(strName, SetKey(KEY_COLUMNS, n)));
    m_lfFrequency = GetNumber(strName, SetKey(KEY_FREQUENCY, n));
    m_lfXYGain = GetNumber(strName, SetKey(KEY_XY_GAIN, n));
    float* tpfTargets[] = {m_tfA, m_tfB, m_tfInvA, m_tfInvB};
    for (int p = 0; p < 4; ++p)
        for (int j = 0; j < COEFFICIENTS; ++j)
            tpfTargets[p][j] = static_cast<float>(GetNumber(strName, arrKeys[p * COEFFICIENTS + j]));
    ReadDirections(strName, n);
}

void CPiezoFile::GetCoefficientKeys(const CString&, int iSet, CStringsArray& arrKeys)
{
    arrKeys.RemoveAll();
    for (const char* pszPolynomial : POLYNOMIALS)
        for (int j = 0; j < COEFFICIENTS; ++j)
            arrKeys.Add(CoefficientKey(pszPolynomial, iSet, j));
}

void CPiezoFile::ReadDirections(const CString& strName, int iSet)
{
    m_iDirectionX = GetString(strName, SetKey(KEY_DIRECTION_X, iSet), "String", true) == "Backward" ? -1 : 1;
    m_iDirectionY = GetString(strName, SetKey(KEY_DIRECTION_Y, iSet), "String", true) == "Down" ? -1 : 1;
}

void CPiezoFile::ShiftSets(const CString& strName)
{
    const int iCount = ReadSetCount(strName);
    const int iLast = std::min(iCount - 1, 1);
    for (int i = iLast; i >= 0; --i)
    {
        for (const char* pszKey : SET_KEYS)
            SetString(strName, SetKey(pszKey, i + 1), GetString(strName, SetKey(pszKey, i), "String", true));
        for (int j = 0; j < COEFFICIENTS; ++j)
            for (const char* pszPolynomial : POLYNOMIALS)
                SetString(strName, CoefficientKey(pszPolynomial, i + 1, j),
                          GetString(strName, CoefficientKey(pszPolynomial, i, j), "String", true));
    }
    SetInt(strName, KEY_SET_COUNT, std::max(iLast, -1) + 2);
    Save();
}

BOOL CPiezoFile::StoreSet(const CString& strName)
{
    if (strName.IsEmpty())
    {
        ShowMessageBox(NO_VALID_NAME, MB_OK);
        return FALSE;
    }
    if (HasSection(strName))
    {
        if (ShowMessageBox("This Piezo name is already in the list. Overwrite it?", MB_YESNO) != IDYES)
            return FALSE;
    }
    else
        SetInt(strName, KEY_SET_COUNT, 0);
    ShiftSets(strName);
    SetInt(strName, SetKey(KEY_ROWS, 0), m_iRows);
    SetInt(strName, SetKey(KEY_COLUMNS, 0), m_iColumns);
    SetInt(strName, SetKey(KEY_SIZE_X, 0), m_iSizeX);
    SetInt(strName, SetKey(KEY_SIZE_Y, 0), m_iSizeY);
    SetNumber(strName, SetKey(KEY_FREQUENCY, 0), m_lfFrequency);
    SetNumber(strName, SetKey(KEY_XY_GAIN, 0), m_lfXYGain);
    SetString(strName, SetKey(KEY_DIRECTION_X, 0), m_iDirectionX == -1 ? "Backward" : "Forward");
    SetString(strName, SetKey(KEY_DIRECTION_Y, 0), m_iDirectionY == -1 ? "Down" : "Up");
    const float* tpfSources[] = {m_tfA, m_tfB, m_tfInvA, m_tfInvB};
    for (int j = 0; j < COEFFICIENTS; ++j)
        for (int p = 0; p < 4; ++p)
            SetNumber(strName, CoefficientKey(POLYNOMIALS[p], 0, j), tpfSources[p][j]);
    return Save();
}

void CPiezoFile::GetCoefficients(float* pfA, float* pfB, float* pfInvA, float* pfInvB) const
{
    std::copy_n(m_tfA, COEFFICIENTS, pfA);
    std::copy_n(m_tfB, COEFFICIENTS, pfB);
    std::copy_n(m_tfInvA, COEFFICIENTS, pfInvA);
    std::copy_n(m_tfInvB, COEFFICIENTS, pfInvB);
}

void CPiezoFile::SetCoefficients(const float* pfA, const float* pfB, const float* pfInvA, const float* pfInvB)
{
    std::copy_n(pfA, COEFFICIENTS, m_tfA);
    std::copy_n(pfB, COEFFICIENTS, m_tfB);
    std::copy_n(pfInvA, COEFFICIENTS, m_tfInvA);
    std::copy_n(pfInvB, COEFFICIENTS, m_tfInvB);
}
