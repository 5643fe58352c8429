#include "acquisition/FZDAData.h"

#include <algorithm>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "data/CurveDataLock.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveZV.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "foundation/FormattedString.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"

namespace
{
// Extended precision, then single precision, as the display curves store their values.
double ScaledValue(float fValue, double lfFactor, double lfOffset)
{
    return static_cast<float>(static_cast<long double>(fValue) * lfFactor + lfOffset);
}

// The kind names in the order of every kind test, their key prefixes and display curve classes.
struct DisplayKind_t
{
    const char* pszName;
    const char* pszPrefix;
    CCurve* (*pfnNewCurve)(const CString& strX, const CString& strY);
};

template <class T> CCurve* MakeCurve(const CString& strX, const CString& strY)
{
    return new T(strX, strY, 0);
}

const DisplayKind_t DISPLAY_KINDS[CURVE_KIND_COUNT] = {{CURVE_KIND_NAME_FZ, "FZ", &MakeCurve<CCurveFZ>},
                                                       {CURVE_KIND_NAME_IZ, "IZ", &MakeCurve<CCurveIZ>},
                                                       {CURVE_KIND_NAME_IV, "IV", &MakeCurve<CCurveIV>},
                                                       {CURVE_KIND_NAME_ZV, "ZV", &MakeCurve<CCurveZV>},
                                                       {CURVE_KIND_NAME_GC, "GC", &MakeCurve<CCurve>}};

constexpr const char* LEVEL_TEXTS[] = {"Simple", "Advanced", "Voltage Spectroscopy PFM"};
constexpr const char* SECTION_VIEWS = " View settings";
constexpr const char* SECTION_SELECTION = " Selection Dialog";
constexpr const char* KEY_GC_LEVEL = "Interface type";
// FZ, with the lock-in board 0; without it; every other kind.
constexpr int DEFAULT_CHANNELS_LOCK_IN[] = {1, 2, 15, 16};
constexpr int DEFAULT_CHANNELS_FZ[] = {1, 2, 3, 4};
constexpr int X_SENSOR_CHANNEL = 11;
constexpr int LAST_PHYSICAL_CHANNEL = 18;
constexpr int PROCESSED_MESSAGE_MS = 1000;

CString ViewKey(const CString& strKey, int i, bool bHash = true)
{
    CString strKeyN;
    strKeyN.Format("%s%s%i", strKey.GetString(), bHash ? "#" : "", i + 1);
    return strKeyN;
}

// The input channel of physical input c ("Channel c"); null without one.
CChannelInput* PhysicalInput(int c)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs ? dynamic_cast<CChannelInput*>(pInputs->GetChannelByNumber(c)) : nullptr;
}

bool IsValidView(int i)
{
    return i >= 0 && i < CFZDAData::MAX_VIEWS;
}
} // namespace

CFZDAData::CFZDAData(const CString& strKind) : m_strKind(strKind)
{
    const int iKind = GetKindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    if (iKind >= 0 && pIni)
    {
        const CString strSection = Section(SECTION_VIEWS);
        SetNumberOfViews(static_cast<int>(pIni->GetNumber(strSection, Key(" Number of Views"))));
        for (int i = 0; i < MAX_VIEWS; i++)
        {
            const CString strY =
                pIni->GetString(strSection, ViewKey(Key(" Channel for view"), i), "String", true);
            const CString strUnit =
                pIni->GetString(strSection, ViewKey(Key(" Selected unit for view"), i), "String", true);
            m_lfConversionFactor[i] = pIni->GetNumber(strSection, ViewKey(Key(" conversion factor"), i));
            const CString strX =
                pIni->GetString(strSection, ViewKey(Key(" Channel X for view"), i), "String", true);
            m_bCustomXChannel[i] = pIni->GetBool(strSection, ViewKey(Key(" Custom X Channel"), i, false));
            SetChannel(i, FindInput(strY));
            m_arrUnits.push_back(strUnit);
            SetChannelX(i, FindInput(strX));
        }
    }
    else
    {
        for (int i = 0; i < MAX_VIEWS; i++)
        {
            SetChannel(i, nullptr);
            SetChannelX(i, nullptr);
        }
    }
    ReadLevel();
    m_pBasicSettings = CreateCurveAcqSettings(m_strKind);
    m_pSettings = CreateCurveAcqSettings(m_strKind);
    m_pExtraSettings = CreateCurveAcqSettings(m_strKind);
    if (m_pBasicSettings)
        m_pBasicSettings->ReadBasicSettings();
    if (m_pSettings)
        m_pSettings->ReadSettings();
    if (m_pExtraSettings)
        m_pExtraSettings->ReadExtraSettings();
    if (m_iInterfaceType == LEVEL_SIMPLE)
    {
        const bool bDistance = iKind == CURVE_KIND_FZ || iKind == CURVE_KIND_IZ;
        m_bCustomXChannel[0] =
            bDistance && pIni &&
            pIni->GetBool(CString(DISPLAY_KINDS[iKind].pszPrefix) + " Basic Dialog", "Use Z sensor");
        SetChannelX(0, PhysicalInput(X_SENSOR_CHANNEL));
    }
}

CFZDAData::~CFZDAData()
{
    WriteLevel();
    WriteViewSettings();
    m_ppCurves.clear();
    m_pIVCurve.reset();
    m_iPreviousNumberOfViews = m_iNumberOfLines = 0;
    delete m_pBasicSettings;
    delete m_pSettings;
    delete m_pExtraSettings;
}

int CFZDAData::GetKindNumber() const
{
    for (int i = 0; i < CURVE_KIND_COUNT; i++)
        if (m_strKind == DISPLAY_KINDS[i].pszName)
            return i;
    return -1;
}

CString CFZDAData::Key(const char* pszKey) const
{
    return CString(DISPLAY_KINDS[GetKindNumber()].pszPrefix) + pszKey;
}

CString CFZDAData::Section(const char* pszSection) const
{
    return Key(pszSection);
}

CChannelInput* CFZDAData::FindInput(const CString& strName) const
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs && !strName.IsEmpty() ? dynamic_cast<CChannelInput*>(pInputs->FindChannel(strName))
                                         : nullptr;
}

CChannelInput* CFZDAData::NextAcquired()
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs ? pInputs->GetNextAcquiredChannel(1) : nullptr;
}

void CFZDAData::ReadLevel()
{
    const int iKind = GetKindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    CString strLevel;
    if (iKind >= 0 && pIni)
    {
        const CString strSection = Section(SECTION_SELECTION);
        if (iKind != CURVE_KIND_GC)
            strLevel = LEVEL_TEXTS[pIni->GetBool(strSection, Key(" Basic Level")) ? 0 : 1];
        else if (pIni->FindKey(strSection, "GC Basic Level") >= 0)
        {
            // The older flag gives way to the level text.
            strLevel = LEVEL_TEXTS[pIni->GetBool(strSection, "GC Basic Level") ? 0 : 1];
            pIni->RemoveKey(strSection, "GC Basic Level");
            pIni->SetString(strSection, KEY_GC_LEVEL, strLevel);
        }
        else
            strLevel = pIni->GetString(strSection, KEY_GC_LEVEL, "String", true);
    }
    m_iInterfaceType = LEVEL_ADVANCED;
    for (int i = 0; i < 3; i++)
        if (strLevel == LEVEL_TEXTS[i])
            m_iInterfaceType = i;
}

void CFZDAData::WriteLevel()
{
    const int iKind = GetKindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    if (iKind < 0 || !pIni)
        return;
    const CString strSection = Section(SECTION_SELECTION);
    if (iKind != CURVE_KIND_GC)
        pIni->SetBool(strSection, Key(" Basic Level"), m_iInterfaceType == LEVEL_SIMPLE);
    else
        pIni->SetString(strSection, KEY_GC_LEVEL,
                        m_iInterfaceType >= 0 && m_iInterfaceType < 3 ? LEVEL_TEXTS[m_iInterfaceType] : "");
}

int CFZDAData::GetNumberOfViews(bool bAll) const
{
    return m_iInterfaceType == LEVEL_SIMPLE && !bAll ? 1 : m_iNumberOfViews;
}

void CFZDAData::SetNumberOfViews(int n)
{
    if (n < 0 || n > MAX_VIEWS)
    {
        CString strLine;
        strLine.Format("[CFZDAData::SetNumberOfViews] %d views held to 0 to %d", n, MAX_VIEWS);
        LogMessage(strLine);
        n = std::clamp(n, 0, MAX_VIEWS);
    }
    if (n == GetNumberOfViews(false))
        return;
    m_ppCurves.clear();
    m_ppCurves.resize(static_cast<size_t>(n));
    m_iPreviousNumberOfViews = m_iNumberOfViews;
    m_iNumberOfViews = n;
}

CChannelInput* CFZDAData::GetChannel(int i) const
{
    return IsValidView(i) ? m_pChannel[i] : nullptr;
}

CChannelInput* CFZDAData::GetChannelX(int i) const
{
    return IsValidView(i) ? m_pChannelX[i] : nullptr;
}

CChannelInput* CFZDAData::SetChannel(int i, CChannelInput* pChannel)
{
    if (!IsValidView(i))
        return nullptr;
    return m_pChannel[i] = pChannel ? pChannel : NextAcquired();
}

CChannelInput* CFZDAData::SetChannelX(int i, CChannelInput* pChannel)
{
    if (!IsValidView(i))
        return nullptr;
    return m_pChannelX[i] = pChannel ? pChannel : NextAcquired();
}

bool CFZDAData::IsCustomXChannel(int i) const
{
    return IsValidView(i) && m_bCustomXChannel[i];
}

void CFZDAData::SetCustomXChannel(int i, bool bCustom)
{
    if (IsValidView(i))
        m_bCustomXChannel[i] = bCustom;
}

CString CFZDAData::GetUnit(int i)
{
    if (i < 0 || i >= static_cast<int>(m_arrUnits.size()))
        return CString();
    CChannelInput* pChannel = GetChannel(i);
    if (pChannel && pChannel->FindUnit(m_arrUnits[static_cast<size_t>(i)]) < 0)
        m_arrUnits[static_cast<size_t>(i)] = pChannel->GetUnitName(0);
    return m_arrUnits[static_cast<size_t>(i)];
}

void CFZDAData::SetUnit(int i, const CString& strUnit)
{
    if (i >= 0 && i < static_cast<int>(m_arrUnits.size()))
        m_arrUnits[static_cast<size_t>(i)] = strUnit;
    else
        m_arrUnits.push_back(strUnit);
}

CString CFZDAData::GetXUnit(int i) const
{
    const CChannelInput* pChannel = GetChannelX(i);
    return pChannel ? pChannel->GetUnitName() : CString();
}

double CFZDAData::GetYFactor(int i)
{
    const CChannelInput* pChannel = GetChannel(i);
    return pChannel ? pChannel->GetFactorForUnit(GetUnit(i)) : 1.0;
}

double CFZDAData::GetYOffset(int i)
{
    const CChannelInput* pChannel = GetChannel(i);
    return pChannel ? pChannel->GetOffsetForUnit(GetUnit(i)) : 0.0;
}

double CFZDAData::GetXFactor(int i) const
{
    const CChannelInput* pChannel = GetChannelX(i);
    return pChannel ? pChannel->GetCurrentFactor() : 1.0;
}

double CFZDAData::GetXOffset(int i) const
{
    const CChannelInput* pChannel = GetChannelX(i);
    return pChannel ? pChannel->GetCurrentOffset() : 0.0;
}

void CFZDAData::ValidateChannels()
{
    for (int i = 0; i < MAX_VIEWS; i++)
    {
        if (!m_pChannel[i] || !m_pChannel[i]->IsAcquired())
            SetChannel(i, nullptr);
        if (!m_pChannelX[i] || !m_pChannelX[i]->IsAcquired())
            SetChannelX(i, nullptr);
    }
    CCurveWithIVsAcqSettings* pDistance = m_pSettings ? m_pSettings->GetCurveWithIVs() : nullptr;
    if (!pDistance)
        return;
    const auto* pIV = dynamic_cast<const CChannelInput*>(pDistance->GetIVChannel());
    if (!pIV || !pIV->IsAcquired())
        pDistance->SetIVChannel(NextAcquired());
    const auto* pLimit = dynamic_cast<const CChannelInput*>(pDistance->GetLimitChannel());
    if (!pLimit || !pLimit->IsAcquired())
        pDistance->SetLimitChannel(NextAcquired());
}

void CFZDAData::SetDefaultViews()
{
    m_arrUnits.clear();
    const bool bFZ = GetKindNumber() == CURVE_KIND_FZ;
    const int n = bFZ ? 4 : 1;
    SetNumberOfViews(n);
    const CElectronics* pElectronics = GetElectronics();
    const int* piDefaults =
        pElectronics && pElectronics->IsLockInPresent(0) ? DEFAULT_CHANNELS_LOCK_IN : DEFAULT_CHANNELS_FZ;
    for (int i = 0; i < MAX_VIEWS; i++)
    {
        int c = i < n ? (bFZ ? piDefaults[i] : 1) : i;
        if (c < 1 || c > LAST_PHYSICAL_CHANNEL)
            c = 1;
        CChannelInput* pChannel = SetChannel(i, PhysicalInput(c));
        m_arrUnits.push_back(pChannel ? pChannel->GetUnitName() : CString());
        SetChannelX(i, PhysicalInput(X_SENSOR_CHANNEL));
        m_bCustomXChannel[i] = false;
    }
}

void CFZDAData::WriteViewSettings()
{
    const int iKind = GetKindNumber();
    CIniFile* pIni = GetCurveIniFile(iKind);
    if (iKind < 0 || !pIni)
        return;
    const CString strSection = Section(SECTION_VIEWS);
    pIni->SetInt(strSection, Key(" Number of Views"), m_iNumberOfViews);
    for (int i = 0; i < MAX_VIEWS; i++)
    {
        pIni->SetString(strSection, ViewKey(Key(" Channel for view"), i),
                        m_pChannel[i] ? m_pChannel[i]->GetName() : "");
        pIni->SetString(strSection, ViewKey(Key(" Selected unit for view"), i), GetUnit(i));
        pIni->SetNumber(strSection, ViewKey(Key(" conversion factor"), i), GetYFactor(i));
        pIni->SetString(strSection, ViewKey(Key(" Channel X for view"), i),
                        m_pChannelX[i] ? m_pChannelX[i]->GetName() : "");
        pIni->SetBool(strSection, ViewKey(Key(" Custom X Channel"), i, false), m_bCustomXChannel[i]);
    }
    pIni->Save();
}

CCurveAcqSettings* CFZDAData::GetCurrentSettings() const
{
    if (m_iInterfaceType == LEVEL_SIMPLE)
        return m_pBasicSettings;
    return m_iInterfaceType == LEVEL_PFM ? m_pExtraSettings : m_pSettings;
}

int CFZDAData::GetSelectedView()
{
    if (m_iSelectedView < 0 || m_iSelectedView > GetNumberOfViews(false))
        m_iSelectedView = 1;
    return m_iSelectedView;
}

CCurve* CFZDAData::NewCurve(const CString& strXUnit, const CString& strYUnit) const
{
    const int iKind = GetKindNumber();
    return iKind >= 0 ? DISPLAY_KINDS[iKind].pfnNewCurve(strXUnit, strYUnit)
                      : new CCurve(strXUnit, strYUnit, 0);
}

void CFZDAData::CreateCurves(int iViews, int iPoints, int iLines)
{
    // The Simple level shows one view even where no view is stored: it has its slot.
    const auto iSlots = static_cast<size_t>(std::clamp(GetNumberOfViews(false), 0, MAX_VIEWS));
    // The same layout again keeps its curves, but only while every view that has room holds its
    // curve: a change of the number of views frees them, and the Simple level asks for one view
    // whatever number is stored.
    const int iRoom = std::clamp(iViews, 0, static_cast<int>(std::max(m_ppCurves.size(), iSlots)));
    const bool bAllHeld = static_cast<int>(m_ppCurves.size()) >= iRoom &&
                          std::all_of(m_ppCurves.begin(), m_ppCurves.begin() + iRoom,
                                      [](const auto& pCurve) { return pCurve != nullptr; });
    if (iViews == m_iPreviousNumberOfViews && iPoints == m_iNumberOfPoints && iLines == m_iNumberOfLines &&
        bAllHeld)
        return;
    m_iNumberOfLines = iLines;
    const CCurveAcqSettings* pSettings = GetCurrentSettings();
    const CChannel* pOutput = pSettings ? pSettings->GetOutputChannel() : nullptr;
    const CString strXUnit = pOutput ? pOutput->GetUnitName() : CString();
    if (m_ppCurves.size() < iSlots)
        m_ppCurves.resize(iSlots);
    // Never more curves than there are views to hold them.
    const int iBuilt = std::clamp(iViews, 0, static_cast<int>(m_ppCurves.size()));
    for (int i = 0; i < iBuilt; i++)
    {
        std::unique_ptr<CCurve> pCurve(NewCurve(strXUnit, GetUnit(i)));
        const CChannel* pX = m_bCustomXChannel[i] && m_pChannelX[i] ? m_pChannelX[i] : pOutput;
        pCurve->SetXAxisText(CFormattedString((pX ? pX->GetName() : CString()) + " [#x]", true));
        pCurve->SetYAxisText(
            CFormattedString((m_pChannel[i] ? m_pChannel[i]->GetName() : CString()) + " [#y]", true));
        pCurve->SetSize(iLines, iPoints, true);
        m_ppCurves[static_cast<size_t>(i)] = std::move(pCurve);
    }
    for (int i = 0; i < iBuilt; i++)
    {
        const double lfFactor = CDsp::GetVoltsPerDACUnit() * GetYFactor(i);
        const std::vector<float> arrZeros(static_cast<size_t>(std::max(0, iPoints)), 0.0f);
        for (int k = 0; k < iLines; k++)
            SetCurveLine(m_ppCurves[static_cast<size_t>(i)].get(), i, k, iPoints, arrZeros.data(),
                         arrZeros.data(), lfFactor, 0.0);
    }
    m_iNumberOfPoints = iPoints;
}

CCurve* CFZDAData::GetCurveToBuild(int i) const
{
    if (i < 0 || i >= GetNumberOfViews(false) || i >= static_cast<int>(m_ppCurves.size()))
        return nullptr;
    return m_ppCurves[static_cast<size_t>(i)].get();
}

CCurve* CFZDAData::GetCurve(int i)
{
    CCurve* pCurve = GetCurveToBuild(i);
    if (pCurve)
        pCurve->UpdateLimits(false);
    return pCurve;
}

void CFZDAData::CreateIVCurve(int iPoints)
{
    const int iKind = m_pSettings ? m_pSettings->GetKindNumber() : -1;
    if ((iKind != CURVE_KIND_FZ && iKind != CURVE_KIND_IZ) || iPoints == m_iNumberOfIVPoints)
        return;
    m_pIVCurve = std::make_unique<CCurveIV>("V", "nA", 0);
    m_pIVCurve->SetSize(2, iPoints, true);
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < iPoints; j++)
        {
            SetIVPointX(k, j, 0.0f);
            SetIVPointY(k, j, 0.0f, 1.0);
        }
    m_iNumberOfIVPoints = iPoints;
}

CCurveIV* CFZDAData::GetIVCurve()
{
    if (m_pIVCurve)
        m_pIVCurve->UpdateLimits(false);
    return m_pIVCurve.get();
}

CString CFZDAData::SaveProcessedCurve(CCurve* pCurve)
{
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
    {
        LogMessage("[CFZDAData::SaveProcessedCurve] No saving options");
        return CString();
    }
    CString strPath = pOptions->GetCurrentFilePath();
    if (m_iInterfaceType != LEVEL_SIMPLE)
    {
        const CChannelInput* pChannel = GetChannel(GetSelectedView());
        CString strName = CFZSavingOptions::FileNamePart(pChannel ? pChannel->GetName() : CString());
        strName.Replace(" ", "_");
        strPath += "_" + strName;
    }
    strPath += "_Process" + CFZSavingOptions::GetCurveSuffix(pCurve, false);
    pOptions->IncrementFileNumber();
    if (pCurve)
        pCurve->SetComments(TakeAcquisitionComments());
    if (pCurve && pCurve->SaveToFile(strPath))
        ShowInfoMessage("\n\n" + strPath + "\nSaved successfully", "", PROCESSED_MESSAGE_MS);
    else
        ShowInfoMessage("Problems saving file:\n" + strPath, "", PROCESSED_MESSAGE_MS);
    return strPath;
}

int CFZDAData::WritablePoints(const CCurve* pCurve, int iView, int iLine) const
{
    if (!pCurve || (m_iInterfaceType == LEVEL_SIMPLE && iView != 0) || iView < 0 ||
        iView >= GetNumberOfViews(false) || iLine < 0 || iLine >= m_iNumberOfLines ||
        iLine >= pCurve->GetNumberOfLines())
        return 0;
    return std::min(MAX_POINT_INDEX + 1, pCurve->GetNumberOfPoints(-1));
}

void CFZDAData::SetPoint(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue, bool bRaw,
                         double lfFactor, double lfOffset)
{
    if (iPoint < 0 || iPoint >= WritablePoints(pCurve, iView, iLine))
        return;
    if (bRaw)
        pCurve->SetX(iLine, iPoint, fValue);
    else
        pCurve->SetY(iLine, iPoint, ScaledValue(fValue, lfFactor, lfOffset));
}

void CFZDAData::SetCurveLine(CCurve* pCurve, int iView, int iLine, int iCount, const float* pfX,
                             const float* pfY, double lfFactor, double lfOffset)
{
    const int n = std::min(iCount, WritablePoints(pCurve, iView, iLine));
    if (n <= 0)
        return;
    CCurveDataLock lock(pCurve, "CFZDAData::SetCurveLine");
    if (!lock.IsLocked())
        return;
    if (pfX)
        std::copy(pfX, pfX + n, pCurve->GetXLine(iLine));
    if (pfY)
    {
        double* pY = pCurve->GetYLine(iLine);
        for (int i = 0; i < n; i++)
            pY[i] = ScaledValue(pfY[i], lfFactor, lfOffset);
    }
}

void CFZDAData::SetCurveX(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue)
{
    SetPoint(pCurve, iView, iLine, iPoint, fValue, true, 1.0, 0.0);
}

void CFZDAData::SetCurveY(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue, double lfFactor,
                          double lfOffset)
{
    SetPoint(pCurve, iView, iLine, iPoint, fValue, false, lfFactor, lfOffset);
}

void CFZDAData::SetViewX(int iView, int iLine, int iPoint, float fValue)
{
    if (iView >= 0 && iView < static_cast<int>(m_ppCurves.size()))
        SetCurveX(m_ppCurves[static_cast<size_t>(iView)].get(), iView, iLine, iPoint, fValue);
}

void CFZDAData::SetViewY(int iView, int iLine, int iPoint, float fValue, double lfFactor)
{
    if (iView >= 0 && iView < static_cast<int>(m_ppCurves.size()))
        SetCurveY(m_ppCurves[static_cast<size_t>(iView)].get(), iView, iLine, iPoint, fValue, lfFactor, 0.0);
}

void CFZDAData::SetIVPointX(int iLine, int iPoint, float fValue)
{
    SetIVCurveX(m_pIVCurve.get(), iLine, iPoint, fValue);
}

void CFZDAData::SetIVPointY(int iLine, int iPoint, float fValue, double lfFactor)
{
    SetIVCurveY(m_pIVCurve.get(), iLine, iPoint, fValue, lfFactor);
}

void CFZDAData::SetIVCurveX(CCurve* pCurve, int iLine, int iPoint, float fValue)
{
    if (pCurve && iLine >= 0 && iLine < pCurve->GetNumberOfLines() && iPoint >= 0 &&
        iPoint < pCurve->GetNumberOfPoints(-1))
        pCurve->SetX(iLine, iPoint, fValue);
}

void CFZDAData::SetIVCurveY(CCurve* pCurve, int iLine, int iPoint, float fValue, double lfFactor)
{
    if (!pCurve || iLine < 0 || iLine >= pCurve->GetNumberOfLines() || iPoint < 0 ||
        iPoint >= pCurve->GetNumberOfPoints(-1))
        return;
    const CCurveWithIVsAcqSettings* pDistance = m_pSettings ? m_pSettings->GetCurveWithIVs() : nullptr;
    const CChannel* pIV = pDistance ? pDistance->GetIVChannel() : nullptr;
    if (pIV)
    {
        const CString strPrimary = pIV->GetPrimaryChannelName();
        if (strPrimary == "Channel 1" || strPrimary == "Channel 2")
        {
            const double lfGain = GetInputGain();
            if (lfGain != 0.0)
                lfFactor /= lfGain;
        }
    }
    pCurve->SetY(iLine, iPoint, static_cast<float>(fValue * lfFactor));
}
