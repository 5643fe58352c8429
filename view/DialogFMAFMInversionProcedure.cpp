#include "view/DialogFMAFMInversionProcedure.h"

#include <new>

#include "controls/ProgressInStatus.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/DrawingSettings.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltFileDialog.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/ImageWindows.h"

namespace
{
constexpr int DECIMALS = 5;
constexpr int INTEGER_DIGITS = 9;
constexpr const char* FILE_FILTER = "Text Files (*.txt)|*.txt||";

// One parameter: its key, edit, label (0 for none), unit (null for a plain number), whether a
// minus sign may be typed, and the member that carries it into the computation.
struct Parameter_t
{
    const char* pszKey;
    UINT nEditID;
    const char* pszLabel;
    const char* pszUnit;
    bool bNegative;
    double CFMAFMInversion::*pValue;
};

const Parameter_t PARAMETER_TABLE[CDialogFMAFMInversionProcedure::PARAMETERS] = {
    {"Z Piezo Calibration", IDC_EDIT_FM_AFM_Z_PIEZO_CALIB, "Z Piezo Calibration:", "\xC5/V", true,
     &CFMAFMInversion::m_lfZPiezoCalibration},
    {"FM Sensitivity", IDC_EDIT_FM_AFM_FM_SENS, "FM Sensitivity:", "V/Hz", true,
     &CFMAFMInversion::m_lfFMSensitivity},
    {"Resonant Frequency", IDC_EDIT_FM_AFM_RESONANT_FREQ, "Resonant Frequency (Hz):", "Hz", false,
     &CFMAFMInversion::m_lfResonantFrequency},
    {"Spring Constant", IDC_EDIT_FM_AFM_SPRING_CONSTANT, "Spring Constant (N/m):", "N/m", true,
     &CFMAFMInversion::m_lfSpringConstant},
    {"Amplitude signal at free oscillation", IDC_EDIT_FM_AFM_AMPLITUDE,
     "Amplitude signal at free oscillation (\xC5):", UNIT_TEXT_ANGSTROM, false,
     &CFMAFMInversion::m_lfFreeAmplitude},
    {"Amplitude Calibration", IDC_EDIT_FM_AFM_AMPLITUDE_CALIBRATION, "Amplitude Calibration:", "V/\xC5",
     false, &CFMAFMInversion::m_lfAmplitudeCalibration},
    {"Q Value", IDC_EDIT_FM_AFM_Q_VALUE, "Q Value:", nullptr, false, &CFMAFMInversion::m_lfQValue},
    {"Excitation signal at free oscillation", IDC_EDIT_FM_AFM_EXC_SIGNAL,
     "Excitation signal at free oscillation (V):", "V", false, &CFMAFMInversion::m_lfFreeExcitation},
};
constexpr int PARAMETER_Z_PIEZO = 0;
constexpr int PARAMETER_FM_SENSITIVITY = 1;
constexpr int PARAMETER_AMPLITUDE_CALIBRATION = 5;

// The labels whose text names the units of the data.
constexpr UINT PARAMETER_LABELS[CDialogFMAFMInversionProcedure::PARAMETERS] = {
    IDC_STATIC_FM_AFM_LABEL_Z_PIEZO_CAL,
    IDC_STATIC_FM_AFM_LABEL_FM_SENS,
    IDC_STATIC,
    IDC_STATIC,
    IDC_STATIC,
    IDC_STATIC_FM_AFM_LABEL_AMPLITUDE_CAL,
    IDC_STATIC,
    IDC_STATIC};

struct Output_t
{
    UINT nCheckID;
    UINT nPreviewID;
    const char* pszCaption;
};

const Output_t OUTPUT_TABLE[CFMAFMInversion::OUTPUT_SLOTS] = {
    {IDC_CHECK_FM_AFM_OUTPUT_1, IDC_BUTTON_FM_AFM_OUTPUT_1, "Frequency Shift (Hz):"},
    {IDC_CHECK_FM_AFM_OUTPUT_2, IDC_BUTTON_FM_AFM_OUTPUT_2, "Amplitude (\xC5):"},
    {IDC_CHECK_FM_AFM_OUTPUT_3, IDC_BUTTON_FM_AFM_OUTPUT_3, "Dissipation (eV/cycle):"},
    {IDC_CHECK_FM_AFM_OUTPUT_4, IDC_BUTTON_FM_AFM_OUTPUT_4, "Force (nN):"},
    {IDC_CHECK_FM_AFM_OUTPUT_5, IDC_BUTTON_FM_AFM_OUTPUT_5, "Normalized Frequency Shift (fN\xB7m^(1/2)):"},
    {IDC_CHECK_FM_AFM_OUTPUT_6, IDC_BUTTON_FM_AFM_OUTPUT_6, "Force vs Effective distance (nN):"},
};

// The factor from the unit to the other; -1 when they do not convert.
double Factor(const CString& from, const char* pszTo)
{
    return ConvertUnitFactor(from.GetString(), pszTo);
}

bool ConvertsTo(const CString& from, const char* pszTo)
{
    return !from.IsEmpty() && Factor(from, pszTo) != -1.0;
}

std::vector<CDialog::UnitItem_t> Layout()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Input data", BS_GROUPBOX, 5, 5, 120, 250, IDC_STATIC},
        {"Static", "Frequency Shift vs Z:", 0, 10, 16, 110, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 27, 60, 60, IDC_BUTTON_FM_AFM_INPUT_FREQ_SHIFT},
        {"Static", "Amplitude vs Z:", 0, 10, 94, 110, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 105, 60, 60, IDC_BUTTON_FM_AFM_INPUT_AMPLITUDE},
        {"Button", "Select", WS_TABSTOP, 75, 105, 45, 14, IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE},
        {"Button", "Clear", WS_TABSTOP, 75, 122, 45, 14, IDC_BUTTON_FM_AFM_CLEAR_INPUT_AMPLITUDE},
        {"Static", "Excitation Signal vs Z:", 0, 10, 172, 110, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 183, 60, 60, IDC_BUTTON_FM_AFM_INPUT_EXC_SIGNAL},
        {"Button", "Select", WS_TABSTOP, 75, 183, 45, 14, IDC_BUTTON_FM_AFM_SELECT_INPUT_EXC_SIGNAL},
        {"Button", "Clear", WS_TABSTOP, 75, 200, 45, 14, IDC_BUTTON_FM_AFM_CLEAR_INPUT_EXC_SIGNAL},
        {"Button", "Instruments calibration", BS_GROUPBOX, 130, 5, 200, 56, IDC_STATIC},
        {"Button", "Lever", BS_GROUPBOX, 130, 64, 200, 56, IDC_STATIC},
        {"Button", "Initial Settings", BS_GROUPBOX, 130, 123, 200, 62, IDC_STATIC},
        {"Button", "Load", WS_TABSTOP, 220, 166, 50, 14, IDC_BUTTON_FM_AFM_LOAD_PARAMETERS},
        {"Button", "Save", WS_TABSTOP, 275, 166, 50, 14, IDC_BUTTON_FM_AFM_SAVE_PARAMETERS},
        {"Button", "Output", BS_GROUPBOX, 335, 5, 200, 250, IDC_STATIC},
        {"Button", "Apply", WS_TABSTOP, 360, 262, 55, 14, ID_APPLY},
        {"Button", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 420, 262, 55, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 480, 262, 55, 14, IDC_BUTTON_CANCEL},
    };
    // The edits in their groups' order: calibration, lever, initial settings.
    constexpr int ORDER[] = {
        PARAMETER_Z_PIEZO, PARAMETER_FM_SENSITIVITY, PARAMETER_AMPLITUDE_CALIBRATION, 2, 3, 6, 4, 7};
    constexpr int ROW_Y[] = {16, 30, 44, 75, 89, 103, 134, 148};
    for (std::size_t i = 0; i < std::size(ORDER); ++i)
    {
        const int iParameter = ORDER[i];
        const Parameter_t& parameter = PARAMETER_TABLE[iParameter];
        items.push_back(
            {"Static", parameter.pszLabel, 0, 136, ROW_Y[i] + 2, 130, 10, PARAMETER_LABELS[iParameter]});
        items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, 268, ROW_Y[i], 56, 12, parameter.nEditID});
    }
    for (int iSlot = 0; iSlot < CFMAFMInversion::OUTPUT_SLOTS; ++iSlot)
    {
        const int x = 341 + (iSlot % 2) * 97;
        const int y = 16 + (iSlot / 2) * 79;
        items.push_back({"Button", OUTPUT_TABLE[iSlot].pszCaption, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, 92, 16,
                         OUTPUT_TABLE[iSlot].nCheckID});
        items.push_back({"Button", "", BS_OWNERDRAW, x, y + 18, 56, 56, OUTPUT_TABLE[iSlot].nPreviewID});
    }
    return items;
}

// The unit along the ramp and the unit of the values; "a.u." for a graph of another kind.
CString AxisUnitOf(const CGraph* pGraph)
{
    if (const auto* pCurve = dynamic_cast<const CCurve*>(pGraph))
        return pCurve->GetXRange().GetUnit();
    if (const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(pGraph))
        return pMap->GetRampRange().GetUnit();
    if (const auto* pImage = dynamic_cast<const CZoltImage*>(pGraph))
        return pImage->GetYAmplitude().GetUnit();
    return "a.u.";
}

CString DataUnitOf(const CGraph* pGraph)
{
    if (const auto* pCurve = dynamic_cast<const CCurve*>(pGraph))
        return pCurve->GetYRange().GetUnit();
    if (const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(pGraph))
        return pMap->GetSpectroscopyAmplitude().GetUnit();
    if (const auto* pImage = dynamic_cast<const CZoltImage*>(pGraph))
        return pImage->GetZAmplitude().GetUnit();
    return "a.u.";
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFMAFMInversionProcedure, CDialogResizing)
ON_COMMAND(ID_APPLY, &CDialogFMAFMInversionProcedure::OnApply)
ON_COMMAND(IDC_BUTTON_CANCEL, &CDialogFMAFMInversionProcedure::OnCancelButton)
ON_COMMAND(IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE, &CDialogFMAFMInversionProcedure::OnSelectAmplitude)
ON_COMMAND(IDC_BUTTON_FM_AFM_SELECT_INPUT_EXC_SIGNAL, &CDialogFMAFMInversionProcedure::OnSelectExcitation)
ON_COMMAND(IDC_BUTTON_FM_AFM_CLEAR_INPUT_AMPLITUDE, &CDialogFMAFMInversionProcedure::OnClearAmplitude)
ON_COMMAND(IDC_BUTTON_FM_AFM_CLEAR_INPUT_EXC_SIGNAL, &CDialogFMAFMInversionProcedure::OnClearExcitation)
ON_COMMAND_RANGE(IDC_CHECK_FM_AFM_OUTPUT_1, IDC_CHECK_FM_AFM_OUTPUT_6,
                 &CDialogFMAFMInversionProcedure::OnOutputCheck)
ON_COMMAND(IDC_BUTTON_FM_AFM_LOAD_PARAMETERS, &CDialogFMAFMInversionProcedure::OnLoad)
ON_COMMAND(IDC_BUTTON_FM_AFM_SAVE_PARAMETERS, &CDialogFMAFMInversionProcedure::OnSave)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogFMAFMInversionProcedure::OnNumericChanged)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogFMAFMInversionProcedure::OnProgress)
END_MESSAGE_MAP()

CDialogFMAFMInversionProcedure::CDialogFMAFMInversionProcedure(const CGraph* pInput, bool bMultipleMode,
                                                               CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_FM_AFM_INVERSION_PROCEDURE, pParent), CFMAFMInversion(pInput, bMultipleMode),
      m_pSource(pInput), m_pParentWindow(pParent), m_strAxisUnit(AxisUnitOf(pInput)),
      m_strDataUnit(DataUnitOf(pInput))
{
    SetTemplateInDialogUnits(540, 282, Layout());
}

CDialogFMAFMInversionProcedure::~CDialogFMAFMInversionProcedure()
{
    // The worker replaces the previews' graphs: it ends before they go.
    StopInversion();
    DeleteProgress();
    for (CButtonPreview* pPreview : {&m_previewFrequencyShift, &m_previewAmplitude, &m_previewExcitation})
        pPreview->SetGraph(nullptr);
    for (CButtonPreview& preview : m_outputPreviews)
        preview.SetGraph(nullptr);
}

BOOL CDialogFMAFMInversionProcedure::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    SetNotifyWindow(GetSafeHwnd());
    SIZE removed = {};
    const std::pair<CButtonPreview*, UINT> inputs[] = {
        {&m_previewFrequencyShift, IDC_BUTTON_FM_AFM_INPUT_FREQ_SHIFT},
        {&m_previewAmplitude, IDC_BUTTON_FM_AFM_INPUT_AMPLITUDE},
        {&m_previewExcitation, IDC_BUTTON_FM_AFM_INPUT_EXC_SIGNAL}};
    for (auto [pPreview, nID] : inputs)
    {
        pPreview->SubclassDlgItem(static_cast<int>(nID), this);
        pPreview->MakeSquare(&removed);
        pPreview->InitPreview();
    }
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; ++iSlot)
    {
        m_outputPreviews[iSlot].SubclassDlgItem(static_cast<int>(OUTPUT_TABLE[iSlot].nPreviewID), this);
        m_outputPreviews[iSlot].MakeSquare(&removed);
        m_outputPreviews[iSlot].InitPreview();
    }
    ShowInput(m_previewFrequencyShift, GetInput());
    for (int i = 0; i < PARAMETERS; ++i)
    {
        const Parameter_t& parameter = PARAMETER_TABLE[i];
        m_edits[i].SubclassEdit(static_cast<int>(parameter.nEditID), this, parameter.bNegative,
                                INTEGER_DIGITS, DECIMALS, true, 0.0, parameter.pszKey);
    }
    if (CIniFile* pIni = GetIniFile())
        LoadParameters(pIni);
    ApplyUnitCalibrations();
    SetCalibrationLabel(IDC_STATIC_FM_AFM_LABEL_Z_PIEZO_CAL,
                        "Z Piezo Calibration (%s/%s):", UNIT_TEXT_ANGSTROM, m_strAxisUnit);
    SetCalibrationLabel(IDC_STATIC_FM_AFM_LABEL_FM_SENS, "FM Sensitivity (%s/%s):", "Hz", m_strDataUnit);
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; ++iSlot)
        CheckDlgButton(OUTPUT_TABLE[iSlot].nCheckID, m_bOutputs[iSlot] ? BST_CHECKED : BST_UNCHECKED);
    ReadEdits();
    UpdateControls();
    return TRUE;
}

void CDialogFMAFMInversionProcedure::ApplyUnitCalibrations()
{
    if (ConvertsTo(m_strAxisUnit, UNIT_TEXT_ANGSTROM))
        m_edits[PARAMETER_Z_PIEZO].SetValue(Factor(m_strAxisUnit, UNIT_TEXT_ANGSTROM), false, true);
    if (ConvertsTo(m_strDataUnit, "Hz"))
        m_edits[PARAMETER_FM_SENSITIVITY].SetValue(Factor(m_strDataUnit, "Hz"), false, true);
}

void CDialogFMAFMInversionProcedure::SetCalibrationLabel(UINT nID, const char* pszFormat, const char* pszTo,
                                                         const CString& unit)
{
    CString text;
    text.Format(pszFormat, pszTo, unit.GetString());
    SetDlgItemText(static_cast<int>(nID), text);
}

void CDialogFMAFMInversionProcedure::ShowInput(CButtonPreview& preview, CGraph* pGraph)
{
    preview.SetGraph(pGraph);
    if (!preview.GetSafeHwnd())
        return;
    preview.Refresh(FALSE, FALSE);
    if (pGraph && pGraph->IsCurve())
        preview.SendMessage(WM_REFRESH_CHILDREN, 0, 0);
    preview.Invalidate();
}

void CDialogFMAFMInversionProcedure::SaveParameters(CParametersFile* pFile)
{
    if (!pFile)
        return;
    if (GetSafeHwnd())
        ReadEdits();
    for (const Parameter_t& parameter : PARAMETER_TABLE)
    {
        const double lfValue = this->*parameter.pValue;
        if (parameter.pszUnit)
            pFile->SetMeasure(SECTION, parameter.pszKey, CMeasure(lfValue, parameter.pszUnit));
        else
            pFile->SetNumber(SECTION, parameter.pszKey, lfValue);
    }
}

void CDialogFMAFMInversionProcedure::LoadParameters(CParametersFile* pFile)
{
    if (!pFile)
        return;
    for (int i = 0; i < PARAMETERS; ++i)
    {
        const Parameter_t& parameter = PARAMETER_TABLE[i];
        // A settings file completes its keys from its defaults; a parameter file lacking one leaves
        // the edit as it is.
        const auto* pIni = dynamic_cast<const CIniFile*>(pFile);
        if (!pFile->HasKey(SECTION, parameter.pszKey) &&
            !(pIni && pIni->HasDefault(SECTION, parameter.pszKey)))
            continue;
        double lfValue = 0.0;
        if (parameter.pszUnit)
        {
            const CMeasure stored = pFile->GetMeasure(SECTION, parameter.pszKey);
            const double lfFactor = Factor(stored.GetUnit(), parameter.pszUnit);
            lfValue = stored.GetValue("") * (lfFactor == -1.0 ? 1.0 : lfFactor);
        }
        else
            lfValue = pFile->GetNumber(SECTION, parameter.pszKey);
        this->*parameter.pValue = lfValue;
        if (m_edits[i].GetSafeHwnd())
            m_edits[i].SetValue(lfValue, false, true);
    }
}

void CDialogFMAFMInversionProcedure::ReadEdits()
{
    for (int i = 0; i < PARAMETERS; ++i)
        if (m_edits[i].GetSafeHwnd())
            this->*PARAMETER_TABLE[i].pValue = m_edits[i].GetValue();
}

void CDialogFMAFMInversionProcedure::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    const bool bIdle = !IsRunning();
    const bool bAmplitude = GetAmplitudeInput() != nullptr;
    const bool bExcitation = GetExcitationInput() != nullptr;
    const bool bCurve = GetInput() && GetInput()->IsCurve();
    auto enable = [this](UINT nID, bool bEnable)
    {
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    };
    auto output = [&](int iSlot, bool bAvailable)
    {
        enable(OUTPUT_TABLE[iSlot].nCheckID, bAvailable && bIdle);
        if (!bAvailable)
        {
            m_bOutputs[iSlot] = false;
            CheckDlgButton(OUTPUT_TABLE[iSlot].nCheckID, BST_UNCHECKED);
        }
    };
    enable(IDC_EDIT_FM_AFM_Z_PIEZO_CALIB, !ConvertsTo(m_strAxisUnit, UNIT_TEXT_ANGSTROM) && bIdle);
    enable(IDC_EDIT_FM_AFM_FM_SENS, !ConvertsTo(m_strDataUnit, "Hz") && bIdle);
    enable(IDC_EDIT_FM_AFM_AMPLITUDE_CALIBRATION, bAmplitude && bIdle);
    output(SLOT_AMPLITUDE, bAmplitude);
    output(SLOT_NORMALIZED_FREQUENCY_SHIFT, bAmplitude);
    output(SLOT_DISSIPATION, bAmplitude && bExcitation);
    output(SLOT_FORCE_VS_EFFECTIVE_DISTANCE, bCurve);
    for (UINT nID : {IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE, IDC_BUTTON_FM_AFM_CLEAR_INPUT_AMPLITUDE,
                     IDC_BUTTON_FM_AFM_SELECT_INPUT_EXC_SIGNAL, IDC_BUTTON_FM_AFM_CLEAR_INPUT_EXC_SIGNAL})
        enable(nID, !m_bMultipleMode && bIdle);
    for (UINT nID :
         {OUTPUT_TABLE[SLOT_FREQUENCY_SHIFT].nCheckID, OUTPUT_TABLE[SLOT_FORCE].nCheckID,
          static_cast<UINT>(IDOK), static_cast<UINT>(ID_APPLY),
          static_cast<UINT>(IDC_BUTTON_FM_AFM_LOAD_PARAMETERS),
          static_cast<UINT>(IDC_BUTTON_FM_AFM_SAVE_PARAMETERS),
          static_cast<UINT>(IDC_EDIT_FM_AFM_RESONANT_FREQ),
          static_cast<UINT>(IDC_EDIT_FM_AFM_SPRING_CONSTANT), static_cast<UINT>(IDC_EDIT_FM_AFM_AMPLITUDE),
          static_cast<UINT>(IDC_EDIT_FM_AFM_Q_VALUE), static_cast<UINT>(IDC_EDIT_FM_AFM_EXC_SIGNAL)})
        enable(nID, bIdle);
}

bool CDialogFMAFMInversionProcedure::IsCompatibleCurve(const CGraph* pInput, const CGraph* pCandidate)
{
    const auto* pA = dynamic_cast<const CCurve*>(pInput);
    const auto* pB = dynamic_cast<const CCurve*>(pCandidate);
    return pA && pB && pA != pB && pA->GetNumberOfLines() == pB->GetNumberOfLines() &&
           pA->GetNumberOfPoints(0) == pB->GetNumberOfPoints(0) && pA->GetXRange() == pB->GetXRange();
}

bool CDialogFMAFMInversionProcedure::IsCompatibleExcitationCurve(const CGraph* pInput,
                                                                 const CGraph* pCandidate)
{
    return IsCompatibleCurve(pInput, pCandidate) &&
           ConvertsTo(static_cast<const CCurve*>(pCandidate)->GetYUnit(), "V");
}

bool CDialogFMAFMInversionProcedure::IsCompatibleImage(const CGraph* pInput, const CGraph* pCandidate)
{
    const auto* pA = dynamic_cast<const CImageSTM*>(pInput);
    const auto* pB = dynamic_cast<const CImageSTM*>(pCandidate);
    return pA && pB && pA != pB && pA->GetRows() == pB->GetRows() && pA->GetColumns() == pB->GetColumns() &&
           pA->GetXAmplitude() == pB->GetXAmplitude() && pA->GetYAmplitude() == pB->GetYAmplitude();
}

bool CDialogFMAFMInversionProcedure::IsCompatibleExcitationImage(const CGraph* pInput,
                                                                 const CGraph* pCandidate)
{
    return IsCompatibleImage(pInput, pCandidate) &&
           ConvertsTo(static_cast<const CImageSTM*>(pCandidate)->GetZAmplitude().GetUnit(), "V");
}

bool CDialogFMAFMInversionProcedure::IsCompatibleSpectroscopyImaging(const CGraph* pInput,
                                                                     const CGraph* pCandidate)
{
    const auto* pA = dynamic_cast<const CImageSpectroscopyImaging*>(pInput);
    const auto* pB = dynamic_cast<const CImageSpectroscopyImaging*>(pCandidate);
    return pA && pB && pA != pB && pA->GetNumberOfRows() == pB->GetNumberOfRows() &&
           pA->GetNumberOfColumns() == pB->GetNumberOfColumns() &&
           pA->GetNumberOfPointsPerRamp() == pB->GetNumberOfPointsPerRamp() &&
           pA->GetXAmplitude() == pB->GetXAmplitude() && pA->GetYAmplitude() == pB->GetYAmplitude() &&
           pA->GetRampRange() == pB->GetRampRange();
}

CGraph* CDialogFMAFMInversionProcedure::SelectCompatibleGraph(
    const std::function<bool(const CGraph*, const CGraph*)>& predicate)
{
    std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    CArray<CGraph*> candidates;
    if (pGraphs)
        for (int i = 0; i < pGraphs->GetSize(); ++i)
        {
            CGraph* pGraph = pGraphs->GetAt(i);
            if (pGraph != m_pSource && predicate(GetInput(), pGraph))
                candidates.Add(pGraph);
        }
    CImageSTMSelectDialog select(candidates, this, FALSE, FALSE);
    if (select.DoModal() != IDOK)
        return nullptr;
    return select.GetFirstSelectedImage();
}

void CDialogFMAFMInversionProcedure::OnSelectAmplitude()
{
    const CGraph* pInput = GetInput();
    auto predicate = pInput && pInput->IsCurve()      ? IsCompatibleCurve
                     : pInput && pInput->IsImageSTM() ? IsCompatibleImage
                                                      : IsCompatibleSpectroscopyImaging;
    CGraph* pChosen = SelectCompatibleGraph(predicate);
    if (!pChosen)
        return;
    m_previewAmplitude.SetGraph(nullptr);
    SetAmplitudeInput(pChosen);
    m_strAmplitudeUnit = DataUnitOf(GetAmplitudeInput());
    if (ConvertsTo(m_strAmplitudeUnit, UNIT_TEXT_ANGSTROM))
        m_edits[PARAMETER_AMPLITUDE_CALIBRATION].SetValue(Factor(m_strAmplitudeUnit, UNIT_TEXT_ANGSTROM),
                                                          false, true);
    SetCalibrationLabel(IDC_STATIC_FM_AFM_LABEL_AMPLITUDE_CAL,
                        "Amplitude Calibration (%s/%s):", UNIT_TEXT_ANGSTROM, m_strAmplitudeUnit);
    ShowInput(m_previewAmplitude, GetAmplitudeInput());
    UpdateControls();
}

void CDialogFMAFMInversionProcedure::OnSelectExcitation()
{
    const CGraph* pInput = GetInput();
    auto predicate = pInput && pInput->IsCurve()      ? IsCompatibleExcitationCurve
                     : pInput && pInput->IsImageSTM() ? IsCompatibleExcitationImage
                                                      : IsCompatibleSpectroscopyImaging;
    CGraph* pChosen = SelectCompatibleGraph(predicate);
    if (!pChosen)
        return;
    m_previewExcitation.SetGraph(nullptr);
    SetExcitationInput(pChosen);
    ShowInput(m_previewExcitation, GetExcitationInput());
    UpdateControls();
}

void CDialogFMAFMInversionProcedure::OnClearAmplitude()
{
    if (!GetAmplitudeInput())
        return;
    const bool bDirty = m_bDirty;
    ShowInput(m_previewAmplitude, nullptr);
    SetAmplitudeInput(nullptr);
    m_strAmplitudeUnit.Empty();
    m_bDirty = bDirty;
    UpdateControls();
}

void CDialogFMAFMInversionProcedure::OnClearExcitation()
{
    if (!GetExcitationInput())
        return;
    const bool bDirty = m_bDirty;
    ShowInput(m_previewExcitation, nullptr);
    SetExcitationInput(nullptr);
    m_bDirty = bDirty;
    UpdateControls();
}

void CDialogFMAFMInversionProcedure::OnOutputCheck(UINT)
{
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; ++iSlot)
        m_bOutputs[iSlot] = IsDlgButtonChecked(OUTPUT_TABLE[iSlot].nCheckID) == BST_CHECKED;
    m_bDirty = true;
}

LRESULT CDialogFMAFMInversionProcedure::OnNumericChanged(WPARAM, LPARAM)
{
    m_bDirty = true;
    return 0;
}

BOOL CDialogFMAFMInversionProcedure::RunInversion(bool bCloseAfter)
{
    ReadEdits();
    m_bStopRequested = false;
    const CGraph* pInput = GetInput();
    const bool bWorker = pInput && !pInput->IsCurve();
    if (bWorker)
    {
        // A step a column of an image, a row of a map.
        const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(pInput);
        const auto* pImage = dynamic_cast<const CImageSTM*>(pInput);
        const int iSteps = pMap ? pMap->GetNumberOfRows() : pImage ? pImage->GetColumns() : 0;
        DeleteProgress();
        m_pProgress.reset(new (std::nothrow) CProgressInStatus(PROGRESS_TEXT, iSteps));
    }
    const BOOL bStarted = CFMAFMInversion::RunInversion(bCloseAfter);
    if (!bStarted)
    {
        DeleteProgress();
        ShowRefusal();
    }
    UpdateControls();
    return bStarted;
}

void CDialogFMAFMInversionProcedure::ShowRefusal()
{
    // OK waits for no computation any more: the next OK computes again.
    m_bCloseAfter = false;
    const char* pszReason = GetRefusal();
    ShowMessageBox(CString(FAILED_TEXT) + ":\n" + (pszReason ? pszReason : REFUSAL_INPUTS), MB_ICONERROR);
}

void CDialogFMAFMInversionProcedure::OnApply()
{
    RunInversion(false);
}

void CDialogFMAFMInversionProcedure::OnOK()
{
    if (IsRunning())
        return;
    if (m_bDirty)
    {
        RunInversion(true);
        return;
    }
    OpenOutputs();
    if (CIniFile* pIni = GetIniFile())
        SaveParameters(pIni);
    EndDialog(IDOK);
}

void CDialogFMAFMInversionProcedure::OpenOutputs()
{
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; ++iSlot)
    {
        CGraph* pOutput = m_outputPreviews[iSlot].GetGraph();
        if (!pOutput || !m_bOutputs[iSlot])
            continue;
        CGraph* pCopy = CopyGraph(pOutput);
        if (!pCopy)
        {
            ShowMessageBox("No enough memory!", MB_ICONERROR);
            continue;
        }
        if (pCopy->IsCurve())
        {
            static_cast<CCurve*>(pCopy)->GetDrawingSettings()->SetKind(
                CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
            if (!OpenGraphInNewDocument(pCopy))
                delete pCopy;
        }
        else if (pCopy->IsSpectroscopyImaging())
            CSpectroscopyImagingView::OpenSpectroscopyDocument(
                static_cast<CImageSpectroscopyImaging*>(pCopy),
                dynamic_cast<CSpectroscopyImagingView*>(m_pParentWindow), true);
        else
            OpenImageInNewWindow(pCopy, "");
    }
    if (!m_bMultipleMode)
        return;
    for (std::unique_ptr<CCurve>& pCurve : InvertExtraCurves())
    {
        pCurve->GetDrawingSettings()->SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
        if (OpenGraphInNewDocument(pCurve.get()))
            pCurve.release();
    }
}

void CDialogFMAFMInversionProcedure::OnCancel()
{
    if (IsRunning())
        return;
    if (CIniFile* pIni = GetIniFile())
        SaveParameters(pIni);
    EndDialog(IDCANCEL);
}

void CDialogFMAFMInversionProcedure::OnCancelButton()
{
    if (!IsRunning())
    {
        OnCancel();
        return;
    }
    m_bStopRequested = true;
    StopInversion();
    DeleteProgress();
    UpdateControls();
}

void CDialogFMAFMInversionProcedure::DeleteProgress()
{
    m_pProgress.reset();
}

LRESULT CDialogFMAFMInversionProcedure::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (wParam == PROGRESS_STEP && m_pProgress)
        m_pProgress->StepIt();
    else if (wParam == PROGRESS_END)
    {
        DeleteProgress();
        // The worker's thread has posted its last message; a refused image is told, a stop is not.
        if (m_bDirty && !m_bStopRequested)
            ShowRefusal();
        UpdateControls();
    }
    else if (wParam == PROGRESS_REDRAW_OUTPUT && lParam >= 0 && lParam < OUTPUT_SLOTS)
    {
        CButtonPreview& preview = m_outputPreviews[lParam];
        if (preview.GetSafeHwnd())
        {
            preview.Refresh(FALSE, FALSE);
            preview.Invalidate();
        }
    }
    return 0;
}

void CDialogFMAFMInversionProcedure::OnOutputReplaced(int iSlot, CGraph* pOutput)
{
    m_outputPreviews[iSlot].SetGraph(pOutput);
}

void CDialogFMAFMInversionProcedure::OnSave()
{
    CZoltFileDialog dialog(FALSE, "txt", "parameters", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, FILE_FILTER,
                           this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CParametersFile file;
    SaveParameters(&file);
    if (file.SaveToFile(path) == 0)
    {
        LogMessage("[CDialogFMAFMInversionProcedure::OnSave] %s was not saved", path.GetString());
        ShowErrorMessage("Problems overwritting " + GetFileNameWithExtension(path) + ":\n", "", true, false);
    }
}

void CDialogFMAFMInversionProcedure::OnLoad()
{
    CZoltFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, FILE_FILTER, this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    CParametersFile file;
    if (!file.ReadFromFile(dialog.GetPathName()))
    {
        LogMessage("[CDialogFMAFMInversionProcedure::OnLoad] %s could not be read",
                   dialog.GetPathName().GetString());
        return;
    }
    LoadParameters(&file);
    // Data whose units fix a calibration keep it whatever the file says.
    ApplyUnitCalibrations();
    m_bDirty = true;
}
