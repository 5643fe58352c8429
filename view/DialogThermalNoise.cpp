#include "view/DialogThermalNoise.h"

#include <new>

#include "curves/ThermalNoiseCalibration.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr const char* KEY_LASER_ON = "Laser On";

constexpr UINT PREVIEW_IDS[] = {IDC_BUTTON_IMAGE_TN_LASER_ON, IDC_BUTTON_IMAGE_TN_LASER_OFF};

// The open images, in the order of their documents.
CArray<CImageSTM*> OpenImages()
{
    CArray<CImageSTM*> images;
    const std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    if (pGraphs)
        for (int i = 0; i < pGraphs->GetSize(); ++i)
            if (CGraph* pGraph = pGraphs->GetAt(i); pGraph && pGraph->IsImageSTM())
                images.Add(static_cast<CImageSTM*>(pGraph));
    return images;
}

bool SameSize(const CImageSTM& a, const CImageSTM& b)
{
    return a.GetRows() == b.GetRows() && a.GetColumns() == b.GetColumns();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogThermalNoise, CDialogResizing)
ON_COMMAND(IDC_BUTTON_TN_SELECT_LASER_ON, &CDialogThermalNoise::OnSelectLaserOn)
ON_COMMAND(IDC_BUTTON_TN_SELECT_LASER_OFF, &CDialogThermalNoise::OnSelectLaserOff)
ON_COMMAND(IDC_BUTTON_TN_CALCULATE_K, &CDialogThermalNoise::OnCalculateForceConstant)
ON_COMMAND(IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR, &CDialogThermalNoise::OnCalculateContactFactor)
END_MESSAGE_MAP()

CDialogThermalNoise::CDialogThermalNoise(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_THERMAL_NOISE, pParent),
      m_editTemperature(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editForceConstant(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editContactFactor(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editDynamicFactor(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0))
{
    SetTemplateInDialogUnits(
        330, 235,
        {{"Button", "X (Laser ON)", BS_GROUPBOX, 5, 5, 155, 130, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 30, 17, 105, 95, IDC_BUTTON_IMAGE_TN_LASER_ON},
         {"Button", "Select", WS_TABSTOP, 55, 116, 55, 14, IDC_BUTTON_TN_SELECT_LASER_ON},
         {"Button", "X (Laser OFF)", BS_GROUPBOX, 170, 5, 155, 130, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 195, 17, 105, 95, IDC_BUTTON_IMAGE_TN_LASER_OFF},
         {"Button", "Select", WS_TABSTOP, 220, 116, 55, 14, IDC_BUTTON_TN_SELECT_LASER_OFF},
         {"Static", "Temperature (K):", 0, 10, 145, 130, 10, IDC_STATIC},
         {"Edit", "", WS_TABSTOP | ES_RIGHT, 145, 143, 70, 12, IDC_EDIT_TN_LEVER_TEMPERATURE},
         {"Static", "Cantilever Force Constant (N/m):", 0, 10, 163, 130, 10, IDC_STATIC},
         {"Edit", "", WS_TABSTOP | ES_RIGHT, 145, 161, 70, 12, IDC_EDIT_TN_LEVER_K},
         {"Button", "Calculate", WS_TABSTOP, 220, 160, 55, 14, IDC_BUTTON_TN_CALCULATE_K},
         {"Static", "Contact Calibration Factor (nm/V):", 0, 10, 181, 130, 10, IDC_STATIC},
         {"Edit", "", WS_TABSTOP | ES_RIGHT, 145, 179, 70, 12, IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT},
         {"Button", "Calculate", WS_TABSTOP, 220, 178, 55, 14, IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR},
         {"Static", "Dynamic Calibration Factor (nm/V):", 0, 10, 199, 130, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | ES_READONLY, 145, 197, 70, 12, IDC_EDIT_TN_CALIBRATION_FACTOR_DYNAMIC},
         {"Button", "Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 270, 216, 55, 14, IDCANCEL}});
}

CDialogThermalNoise::~CDialogThermalNoise()
{
    for (CButtonPreview& preview : m_previews)
        preview.SetGraph(nullptr);
}

double& CDialogThermalNoise::LastTemperature()
{
    static double lfTemperature = 300.0;
    return lfTemperature;
}

double& CDialogThermalNoise::LastForceConstant()
{
    static double lfForceConstant = 1.0;
    return lfForceConstant;
}

BOOL CDialogThermalNoise::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    SIZE removed = {};
    for (std::size_t i = 0; i < m_previews.size(); ++i)
    {
        m_previews[i].SubclassDlgItem(static_cast<int>(PREVIEW_IDS[i]), this);
        m_previews[i].MakeSquare(&removed);
        m_previews[i].InitPreview();
    }
    m_editTemperature.SubclassEdit(IDC_EDIT_TN_LEVER_TEMPERATURE, this, false, 6, 2, true, LastTemperature(),
                                   "Temperature");
    m_editForceConstant.SubclassEdit(IDC_EDIT_TN_LEVER_K, this, false, 6, 3, true, LastForceConstant(),
                                     "Cantilever Force Constant");
    m_editContactFactor.SubclassEdit(IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT, this, false, 6, 3, true, 0.0,
                                     "Contact Calibration Factor");
    m_editDynamicFactor.SubclassEdit(IDC_EDIT_TN_CALIBRATION_FACTOR_DYNAMIC, this, false, 6, 3, false, 0.0,
                                     "Dynamic Calibration Factor");
    AddToolTip(IDC_BUTTON_TN_CALCULATE_K,
               "Use Contact Calibration Factor to calculate Cantilever Force Constant.");
    AddToolTip(IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR,
               "Use Cantilever Force Constant to calculate Contact Calibration Factor.");
    PairOpenImages();
    return TRUE;
}

void CDialogThermalNoise::OnCancel()
{
    if (m_editTemperature.GetSafeHwnd())
    {
        LastTemperature() = m_editTemperature.GetValue();
        LastForceConstant() = m_editForceConstant.GetValue();
    }
    CDialogResizing::OnCancel();
}

void CDialogThermalNoise::SetImage(int iSlot, const CImageSTM* pImage)
{
    if (iSlot != LASER_ON && iSlot != LASER_OFF)
        return;
    const auto slot = static_cast<std::size_t>(iSlot);
    std::unique_ptr<CImageSTM> pCopy;
    if (pImage)
    {
        pCopy.reset(new (std::nothrow) CImageSTM(*pImage));
        if (!pCopy)
            LogMessage("[CDialogThermalNoise] No memory for a copy of \"%s\"",
                       pImage->GetTitle().GetString());
    }
    m_previews[slot].SetGraph(nullptr);
    m_images[slot] = std::move(pCopy);
    m_previews[slot].SetGraph(m_images[slot].get());
    if (m_previews[slot].GetSafeHwnd())
    {
        m_previews[slot].InitPreview();
        m_previews[slot].Refresh(FALSE, TRUE);
    }
}

void CDialogThermalNoise::PairOpenImages()
{
    const CArray<CImageSTM*> images = OpenImages();
    if (images.GetSize() != 2)
        return;
    CImageSTM* pA = images[0];
    CImageSTM* pB = images[1];
    if (!SameSize(*pA, *pB) || pA->GetAcquisitionPrimaryChannel() != pB->GetAcquisitionPrimaryChannel())
        return;
    for (CImageSTM* pImage : {pA, pB})
        if (!pImage->GetHeader()->HasKey(CImageSTM::SECTION_MISCELLANEOUS, KEY_LASER_ON))
            return;
    const bool bOnA = pA->GetHeader()->GetBool(CImageSTM::SECTION_MISCELLANEOUS, KEY_LASER_ON);
    const bool bOnB = pB->GetHeader()->GetBool(CImageSTM::SECTION_MISCELLANEOUS, KEY_LASER_ON);
    if (bOnA == bOnB)
        return;
    SetImage(LASER_ON, bOnA ? pA : pB);
    SetImage(LASER_OFF, bOnA ? pB : pA);
    Show(m_editForceConstant, (bOnA ? pA : pB)->GetForceConstant().GetValue("N/m"));
}

void CDialogThermalNoise::OnSelectLaserOn()
{
    Select(LASER_ON);
}

void CDialogThermalNoise::OnSelectLaserOff()
{
    Select(LASER_OFF);
}

void CDialogThermalNoise::Select(int iSlot)
{
    const CImageSTM* pOther =
        m_images[static_cast<std::size_t>(iSlot == LASER_ON ? LASER_OFF : LASER_ON)].get();
    const CArray<CImageSTM*> images = OpenImages();
    CArray<CGraph*> candidates;
    for (int i = 0; i < images.GetSize(); ++i)
        if (!pOther || SameSize(*images[i], *pOther))
            candidates.Add(images[i]);
    CImageSTMSelectDialog select(candidates, this, FALSE, FALSE);
    const bool bChosen = select.DoModal() == IDOK;
    SetImage(iSlot, bChosen ? dynamic_cast<const CImageSTM*>(select.GetFirstSelectedImage()) : nullptr);
}

void CDialogThermalNoise::OnCalculateForceConstant()
{
    if (m_editContactFactor.GetValue() == 0.0)
    {
        ShowMessage(MESSAGE_NO_CONTACT_FACTOR);
        return;
    }
    Calculate(true);
}

void CDialogThermalNoise::OnCalculateContactFactor()
{
    if (m_editForceConstant.GetValue() == 0.0)
    {
        ShowMessage(MESSAGE_NO_FORCE_CONSTANT);
        return;
    }
    Calculate(false);
}

void CDialogThermalNoise::Calculate(bool bComputeK)
{
    const CImageSTM* pOn = m_images[LASER_ON].get();
    const CImageSTM* pOff = m_images[LASER_OFF].get();
    if (!pOn || !pOff)
    {
        CString text;
        text.Format(MESSAGE_SELECT_IMAGES, 2);
        ShowMessage(text);
        return;
    }
    if (!SameSize(*pOn, *pOff))
    {
        ShowMessage(MESSAGE_SAME_SIZE);
        return;
    }
    CImageHeader* pHeader = pOn->GetHeader();
    const double lfGainIn = pHeader->GetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_IN);
    const double lfGainOut =
        pHeader->GetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_OUT_X);
    double k = bComputeK ? 0.0 : m_editForceConstant.GetValue();
    double q = bComputeK ? m_editContactFactor.GetValue() : 0.0;
    double lfDynamic = 0.0;
    if (!ThermalNoiseCalibration(pOn, pOff, &k, m_editTemperature.GetValue(), lfGainIn, lfGainOut, &q,
                                 &lfDynamic, bComputeK))
    {
        ShowMessage(MESSAGE_NOT_COMPUTED);
        return;
    }
    if (bComputeK)
        Show(m_editForceConstant, k);
    else
        Show(m_editContactFactor, q);
    Show(m_editDynamicFactor, lfDynamic);
}

void CDialogThermalNoise::Show(CNumericColorEdit& edit, double lfValue)
{
    if (!edit.GetSafeHwnd())
        return;
    edit.SetValue(lfValue);
    edit.RefreshColor(false, true);
}
