#include "process/ImageSTMMergeDialog.h"

#include <vector>

#include "data/ImageSTM.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT FACTOR_IDS[CDialogMergeBase::IMAGES] = {IDC_ED_FACTOR1, IDC_ED_FACTOR2, IDC_ED_FACTOR3};
constexpr UINT FACTOR_SCROLL_IDS[CDialogMergeBase::IMAGES] = {IDC_SC_FACTOR1, IDC_SC_FACTOR2, IDC_SC_FACTOR3};
constexpr const char* FACTOR_LABELS[CDialogMergeBase::IMAGES] = {
    "Image 1 Factor:", "Image 2 Factor:", "Image 3 Factor:"};
constexpr int FACTOR_DIGITS = 4;
constexpr int FACTOR_DECIMALS = 3;
constexpr double FACTOR_STEP = 0.1;
constexpr const char* ARBITRARY_UNIT = "a.u.";

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> items = CDialogMergeBase::CommonItems(
        {"Image #1", "Image #2", "Image #3"}, {"#1:", "#2:", "#3:"}, {"Choose image", "Choose image"});
    for (int i = 0; i < CDialogMergeBase::IMAGES; ++i)
    {
        const int x = 10 + 80 * i;
        items.push_back({"Static", FACTOR_LABELS[i], SS_LEFT, x, 132, 70, 10, IDC_STATIC});
        items.push_back({"Edit", "", WS_TABSTOP, x, 143, 58, 13, FACTOR_IDS[i]});
        items.push_back({"ScrollBar", "", SBS_VERT, x + 58, 143, 10, 13, FACTOR_SCROLL_IDS[i]});
    }
    items.push_back({"Button", "Operation:", BS_GROUPBOX, 10, 160, 230, 26, IDC_STATIC});
    items.push_back(
        {"Button", "Addition (+)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 171, 66, 10, IDC_RD_OR});
    items.push_back({"Button", "Multiplication (*)", BS_AUTORADIOBUTTON, 86, 171, 80, 10, IDC_RD_AND});
    items.push_back({"Button", "Division (/)", BS_AUTORADIOBUTTON, 170, 171, 64, 10, IDC_RD_DIV});
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CImageSTMMergeDialog, CDialogMergeBase)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CImageSTMMergeDialog::OnNumericChanged)
END_MESSAGE_MAP()

CImageSTMMergeDialog::CImageSTMMergeDialog(CView* pView, const CImageSTM* pImage)
    : CDialogMergeBase(IDD_DIALOG_MERGE, pView, pImage)
{
    SetTemplateInDialogUnits(335, 192, TemplateItems());
    for (auto& pEdit : m_pEditFactor)
        pEdit = std::make_unique<CNumericEdit>(this);
}

CImageSTMMergeDialog::~CImageSTMMergeDialog() = default;

BOOL CImageSTMMergeDialog::OnInitDialog()
{
    CDialogMergeBase::OnInitDialog();
    SetWindowText("Merge");
    CheckDlgButton(IDC_RD_OR, BST_CHECKED);
    for (int i = 0; i < IMAGES; ++i)
    {
        CNumericEdit& edit = *m_pEditFactor[i];
        edit.SubclassEdit(FACTOR_IDS[i], this, true, FACTOR_DIGITS, FACTOR_DECIMALS, true, 1.0, "Factor", -1,
                          FACTOR_SCROLL_IDS[i]);
        edit.SetSteps(1, FACTOR_STEP, FACTOR_STEP, FACTOR_STEP);
        edit.SetMinimum(-FACTOR_LIMIT, true);
        edit.SetMaximum(FACTOR_LIMIT, true);
    }
    return TRUE;
}

int CImageSTMMergeDialog::GetOperation() const
{
    if (IsDlgButtonChecked(IDC_RD_AND))
        return MERGE_MULTIPLICATION;
    if (IsDlgButtonChecked(IDC_RD_DIV))
        return MERGE_DIVISION;
    return MERGE_ADDITION;
}

LRESULT CImageSTMMergeDialog::OnNumericChanged(WPARAM, LPARAM)
{
    for (int i = 0; i < IMAGES; ++i)
    {
        const auto value = static_cast<float>(m_pEditFactor[i]->GetValue());
        if (value != m_fFactor[i])
            m_fFactor[i] = value;
    }
    return 0;
}

CImageSTM* CImageSTMMergeDialog::Merge()
{
    std::array<const CImageSTM*, IMAGES> images{};
    for (int i = 0; i < IMAGES; ++i)
        images[i] = m_bChosen[i] ? m_pImages[i].get() : nullptr;
    return Combine(GetOperation(), images, m_fFactor);
}

CImageSTM* CImageSTMMergeDialog::Combine(int operation, const std::array<const CImageSTM*, IMAGES>& images,
                                         const std::array<float, IMAGES>& factors)
{
    const CImageSTM* listed[IMAGES] = {};
    float listedFactors[IMAGES] = {};
    int count = 0;
    for (int i = 0; i < IMAGES; ++i)
        if (images[i])
        {
            listed[count] = images[i];
            listedFactors[count++] = factors[i];
        }
    if (count < 2 || !images[0])
        return nullptr;
    bool bUnitsConvert = true;
    const CString firstUnit = listed[0]->GetZUnit();
    for (int k = 0; k < count; ++k)
    {
        const double factor = ConvertUnitFactor(listed[k]->GetZUnit().GetString(), firstUnit.GetString());
        if (factor < 0.0)
            bUnitsConvert = false;
        else if (operation == MERGE_ADDITION)
            listedFactors[k] = static_cast<float>(listedFactors[k] * factor);
    }
    switch (operation)
    {
    case MERGE_MULTIPLICATION:
        return CImageSTM::MultiplyImages(count, listed, listedFactors);
    case MERGE_DIVISION:
        return CImageSTM::DivideImages(count, listed, listedFactors);
    default:
        break;
    }
    CImageSTM* pSum = CImageSTM::SumImages(count, listed, listedFactors);
    if (pSum && !bUnitsConvert)
        pSum->SetZAmplitude(CMeasure(pSum->GetZAmplitude().GetValue(""), ARBITRARY_UNIT));
    return pSum;
}
