#include "litho/LithoSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "data/GraphicLayerGrid.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Units.h"
#include "litho/DialogAcquisitionLithography.h"
#include "litho/DialogLithoSettings.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoFontCache.h"
#include "litho/instructions/LithoInstBlock.h"

namespace
{
constexpr const char* SECTION = "Lithography Settings";
constexpr const char* SIZE_VALUE_KEY = "Size value";
constexpr const char* SIZE_UNIT_KEY = "Size Unit";
// Each of these two keys holds the other switch, in both directions.
constexpr const char* AUTO_RESCALE_KEY = "Show tip position";
constexpr const char* SHOW_TIP_KEY = "Fit lithography to window to open an image from the browser";
constexpr const char* XY_SPEED_KEY = "Simulation speed";
constexpr const char* Z_SPEED_KEY = "Simulation vertical speed";
constexpr const char* GRID_Y_KEY = "Y Coordinate of the grid";
constexpr const char* GRID_X_KEY = "X Coordinate of the grid";
constexpr const char* FONT_FILE_KEY = "Text font file";
constexpr const char* DRAWING_CONFIG_KEY = "Drawing configuration";
constexpr const char* DEFAULT_FONT_FILE = "Normal.fnt";
constexpr const char* MICRO_METRE = "\xB5m";

std::atomic<CLithoSettings*> s_pLithoSettings{nullptr};

void ReadNumber(CIniFile* pIni, const char* pszKey, double* plfValue)
{
    if (pIni->HasKey(SECTION, pszKey))
        *plfValue = pIni->GetNumber(SECTION, pszKey);
}

void ReadBool(CIniFile* pIni, const char* pszKey, bool* pbValue)
{
    if (pIni->HasKey(SECTION, pszKey))
        *pbValue = pIni->GetBool(SECTION, pszKey);
}

CLithoDesignView* GetDesignView()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetDesignView() : nullptr;
}

CDialogLithoSettings* GetSettingsBar()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetSettingsBar() : nullptr;
}
} // namespace

CLithoSettings::CLithoSettings() : m_size(1.0, MICRO_METRE)
{
    Load();
}

CLithoSettings::~CLithoSettings()
{
    Store();
}

void CLithoSettings::Load()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    double lfSize = m_size.GetValue(m_size.GetUnit());
    ReadNumber(pIni, SIZE_VALUE_KEY, &lfSize);
    CString unit = m_size.GetUnit();
    if (pIni->HasKey(SECTION, SIZE_UNIT_KEY))
        unit = pIni->GetString(SECTION, SIZE_UNIT_KEY);
    m_size.Set(lfSize, unit);
    ReadBool(pIni, AUTO_RESCALE_KEY, &m_bAutoRescale);
    ReadBool(pIni, SHOW_TIP_KEY, &m_bShowTipPosition);
    ReadNumber(pIni, XY_SPEED_KEY, &m_lfXYSpeed);
    ReadNumber(pIni, Z_SPEED_KEY, &m_lfZSpeed);
    ReadNumber(pIni, GRID_Y_KEY, &m_lfGridY);
    ReadNumber(pIni, GRID_X_KEY, &m_lfGridX);
    if (pIni->HasKey(SECTION, FONT_FILE_KEY))
        SetFontFile(pIni->GetString(SECTION, FONT_FILE_KEY));
    if (pIni->HasKey(SECTION, DRAWING_CONFIG_KEY))
        m_strDrawingConfig = pIni->GetString(SECTION, DRAWING_CONFIG_KEY);
}

void CLithoSettings::Store() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, SIZE_VALUE_KEY, m_size.GetValue(m_size.GetUnit()));
    pIni->SetString(SECTION, SIZE_UNIT_KEY, m_size.GetUnit());
    pIni->SetBool(SECTION, AUTO_RESCALE_KEY, m_bAutoRescale);
    pIni->SetBool(SECTION, SHOW_TIP_KEY, m_bShowTipPosition);
    pIni->SetNumber(SECTION, XY_SPEED_KEY, m_lfXYSpeed);
    pIni->SetNumber(SECTION, Z_SPEED_KEY, m_lfZSpeed);
    pIni->SetNumber(SECTION, GRID_X_KEY, m_lfGridX);
    pIni->SetNumber(SECTION, GRID_Y_KEY, m_lfGridY);
    pIni->SetString(SECTION, FONT_FILE_KEY, GetFontFile());
    pIni->SetString(SECTION, DRAWING_CONFIG_KEY, m_strDrawingConfig);
}

void CLithoSettings::SetSize(const CMeasure& size)
{
    if (ConvertUnitFactor(size.GetUnit(), "nm") == -1)
        return;
    m_size = size;
    if (CLithoDesignView* pView = GetDesignView())
        pView->SetDesignTitle(m_size);
}

void CLithoSettings::SetSizeFromDesign(bool bUpdateWindows)
{
    CLithoDesignView* pView = GetDesignView();
    if (!pView)
        return;
    SetSize(pView->GetDesignSize());
    if (!bUpdateWindows)
        return;
    if (CDialogLithoSettings* pBar = GetSettingsBar())
    {
        pBar->SetSize(m_size);
        pBar->SetHorizontalSpeed(m_lfXYSpeed, false);
        pBar->SetVerticalSpeed(m_lfZSpeed, false);
    }
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    CLithoInstBlock* pProgram = pManager ? pManager->GetProgram() : nullptr;
    if (!pProgram)
        return;
    if (CMainLithoFrame* pFrame = GetMainLithoFrame(); pFrame && !pFrame->GetCodeView())
    {
        // Made, then hidden again.
        pFrame->OnViewCodeWindow();
        pFrame->OnViewCodeWindow();
    }
    pProgram->RefreshDesignView();
}

void CLithoSettings::ShowRunSpeeds(bool bHorizontal, bool bVertical) const
{
    CDialogLithoSettings* pBar = GetSettingsBar();
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    if (bHorizontal)
        pBar->SetHorizontalSpeed(m_lfXYSpeed, true);
    if (bVertical)
        pBar->SetVerticalSpeed(m_lfZSpeed, true);
}

void CLithoSettings::ApplyFromBar(bool bUpdateDesign)
{
    const CDialogLithoSettings* pBar = GetSettingsBar();
    if (!pBar)
        return;
    SetSize(pBar->GetSize());
    m_lfXYSpeed = pBar->GetHorizontalSpeed();
    m_lfZSpeed = pBar->GetVerticalSpeed();
    SetGrid(pBar->GetGridStepX(), pBar->GetGridStepY());
    CLithoDesignView* pView = bUpdateDesign ? GetDesignView() : nullptr;
    if (!pView)
        return;
    pView->SetDesignSize(m_size);
    if (CGraphicLayerGrid* pGrid = pView->GetGridLayer())
        pGrid->SetStep(m_lfGridX, m_lfGridY);
}

void CLithoSettings::SetGrid(double lfX, double lfY)
{
    m_lfGridX = lfX;
    m_lfGridY = lfY;
}

CString CLithoSettings::GetDefaultFontFile()
{
    return AppendPathName(GetLithoFolder(), DEFAULT_FONT_FILE);
}

CString CLithoSettings::GetFontFile() const
{
    return m_strFontFile.IsEmpty() ? GetDefaultFontFile() : m_strFontFile;
}

BOOL CLithoSettings::SetFontFile(const CString& path)
{
    CLithoFontCache* pCache = GetLithoFontCache();
    if (!pCache || !pCache->GetFont(path))
        return FALSE;
    m_strFontFile = path;
    return TRUE;
}

const CLithoFont* CLithoSettings::GetDefaultFont() const
{
    CLithoFontCache* pCache = GetLithoFontCache();
    return pCache ? pCache->GetFont(GetFontFile()) : nullptr;
}

void CLithoSettings::SetLithoActive(bool bActive)
{
    if (bActive == m_bLithoActive)
        return;
    if (bActive)
        if (CMicro* pMicro = GetMicro(); pMicro && !pMicro->m_bAcquisitionStopped)
            pMicro->SetAcquisitionStopped(TRUE);
    m_bLithoActive = bActive;
    if (CDialogAcquisitionLithography* pBar = GetDialogAcquisitionLithography())
        pBar->RefreshLithoState();
}

CLithoSettings* GetLithoSettings()
{
    return s_pLithoSettings.load(std::memory_order_acquire);
}

void SetLithoSettings(CLithoSettings* pSettings)
{
    s_pLithoSettings.store(pSettings, std::memory_order_release);
}
