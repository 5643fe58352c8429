#include "modes/DialogCantileverCalibration.h"

#include <iterator>

#include "acquisition/ActiveLever.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/CommonLockIn.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/win/Rect.h"
#include "process/ForceConstant.h"

namespace
{
constexpr const char* SECTION = "Cantilever calibration";

struct Field_t
{
    int nID;
    const char* pszLabel;
    const char* pszName;
    int iDigits;
    int iDecimals;
};
// In the order of the edits.
constexpr Field_t FIELDS[] = {
    {IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR, "Quality factor:", "Quality Factor", 7, 3},
    {IDC_EDIT_LEVER_CALIB_LEVER_WIDTH, "Cantilever width (\xB5m):", "Cantilever width", 3, 2},
    {IDC_EDIT_LEVER_CALIB_LEVER_LENGTH, "Cantilever length (\xB5m):", "Cantilever length", 3, 2},
    {IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY, "Resonance frequency (KHz):", "Resonance Frequency", 5, 2},
    {IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY, "Fluid density (Kg/m3):", "Fluid density", 5, 7},
    {IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY, "Fluid viscosity (Kg/m/s):", "Fluid viscosity", 5, 7},
    {IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT, "Force constant* (N/m):", "Force constant", 3, 5},
};
constexpr int FORCE_CONSTANT = 6;
} // namespace

BEGIN_MESSAGE_MAP(CDialogCantileverCalibration, CZoltDialog)
ON_COMMAND(IDC_LEVER_CALIB_CALCULATE_K, &CDialogCantileverCalibration::CalculateForceConstant)
END_MESSAGE_MAP()

CDialogCantileverCalibration::CDialogCantileverCalibration(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_CANTILEVER_CALIBRATION, pParent)
{
    SetTemplateSize(250, 230);
    int y = 10;
    for (const Field_t& field : FIELDS)
    {
        AddItem("Static", field.pszLabel, SS_LEFT, CRect(10, y + 2, 140, y + 16), 0);
        AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(145, y, 240, y + 16),
                static_cast<UINT>(field.nID));
        y += 22;
    }
    AddItem("Static", "* Sader method: Journal of Applied Physics 84, 64 (1998)", SS_LEFT,
            CRect(10, y, 240, y + 14), IDC_STATIC_K_SADER);
    y += 20;
    AddItem("Button", "Calculate Force Constant", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, y, 120, y + 20),
            IDC_LEVER_CALIB_CALCULATE_K);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(130, y, 180, y + 20), IDOK);
    AddItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CRect(190, y, 240, y + 20), IDCANCEL);
    for (std::unique_ptr<CNumericEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
}

BOOL CDialogCantileverCalibration::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Cantilever calibration");
    const CCommonLockIn* pLockIn = GetLockIn(0);
    CIniFile* pIni = GetIniFile();
    const CActiveLever* pLever = GetActiveLever(0);
    const double tlfValues[] = {pLockIn ? pLockIn->GetQ() : 0.0,
                                pLever ? pLever->GetL2() : 0.0,
                                pLever ? pLever->GetL1() : 0.0,
                                pLockIn ? pLockIn->GetResonanceFrequency() / 1000.0 : 0.0,
                                pIni ? pIni->GetNumber(SECTION, "Fluid density") : 0.0,
                                pIni ? pIni->GetNumber(SECTION, "Fluid viscosity") : 0.0,
                                0.0};
    for (int i = 0; i < static_cast<int>(std::size(FIELDS)); ++i)
        m_tpEdits[i]->SubclassEdit(FIELDS[i].nID, this, i == FORCE_CONSTANT, FIELDS[i].iDigits,
                                   FIELDS[i].iDecimals, true, tlfValues[i], FIELDS[i].pszName);
    CalculateForceConstant();
    return bResult;
}

double CDialogCantileverCalibration::GetValue(int nID) const
{
    for (int i = 0; i < static_cast<int>(std::size(FIELDS)); ++i)
        if (FIELDS[i].nID == nID && m_tpEdits[i]->GetSafeHwnd())
            return m_tpEdits[i]->GetValue();
    return 0.0;
}

void CDialogCantileverCalibration::SetValue(int nID, double lfValue)
{
    for (int i = 0; i < static_cast<int>(std::size(FIELDS)); ++i)
        if (FIELDS[i].nID == nID && m_tpEdits[i]->GetSafeHwnd())
            m_tpEdits[i]->SetValue(lfValue);
}

void CDialogCantileverCalibration::CalculateForceConstant()
{
    const double lfK = SaderForceConstant(
        GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY),
        GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY), GetValue(IDC_EDIT_LEVER_CALIB_LEVER_WIDTH),
        GetValue(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH), GetValue(IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR),
        GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY));
    SetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT, lfK);
}

void CDialogCantileverCalibration::OnOK()
{
    // The constant as the user left it, which may be typed over the estimate.
    const double lfConstant = GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT);
    const double lfLength = GetValue(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH);
    const double lfWidth = GetValue(IDC_EDIT_LEVER_CALIB_LEVER_WIDTH);
    // The lever file and its editor hold the resonance in Hz.
    const double lfResonanceHz = GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY) * 1000.0;
    if (CActiveLever* pLever = GetActiveLever(0))
    {
        pLever->SetForceConstant(lfConstant);
        pLever->SetL1(lfLength);
        pLever->SetL2(lfWidth);
        pLever->SetResonanceFrequency(lfResonanceHz);
        CIniFile* pLevers = GetLeverIniFile();
        if (!pLevers || pLever->GetName().IsEmpty())
            LogMessage("[CDialogCantileverCalibration::OnOK] No active lever in the lever file: its values "
                       "are not saved");
        else
        {
            const struct
            {
                const char* pszKey;
                double lfValue;
            } KEYS[] = {{"Lever force constant", lfConstant},
                        {"Lever L1", lfLength},
                        {"Lever L2", lfWidth},
                        {"Lever resonance frequency", lfResonanceHz}};
            for (const auto& key : KEYS)
                pLevers->SetNumber(pLever->GetName(), key.pszKey, key.lfValue);
            if (!pLevers->Save())
                LogMessage("[CDialogCantileverCalibration::OnOK] The lever file could not be saved");
        }
    }
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, "Fluid density", GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY));
        pIni->SetNumber(SECTION, "Fluid viscosity", GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY));
    }
    CZoltDialog::OnOK();
}
