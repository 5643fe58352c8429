#include "process/FlattenPage.h"

#include "data/ImageSTM.h"
#include "platform/ui/DataExchange.h"
#include "process/FlattenPropertySheet.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int PAGE_WIDTH = 380;
constexpr int PAGE_HEIGHT = 281;
constexpr int HELP_DURATION_MS = 30000;
} // namespace

BEGIN_MESSAGE_MAP(CFlattenPage, CPropertyPageResizing)
ON_CONTROL(BN_CLICKED, IDC_SUBTRACT_OFFSET, &CFlattenPage::OnSubtractOffset)
ON_CONTROL(BN_CLICKED, IDC_SUBTRACT_LINE, &CFlattenPage::OnSubtractLine)
ON_CONTROL(BN_CLICKED, IDC_SUBTRACT_PARABOLA, &CFlattenPage::OnSubtractParabola)
ON_CONTROL(BN_CLICKED, IDC_RADIO_DIRECTION_ROWS, &CFlattenPage::OnDirectionRows)
ON_CONTROL(BN_CLICKED, IDC_RADIO_DIRECTION_COLUMNS, &CFlattenPage::OnDirectionColumns)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_APPLY_FLATTEN, &CFlattenPage::OnApplyButton)
END_MESSAGE_MAP()

CFlattenPage::CFlattenPage(UINT nIDTemplate, const char* pszCaption, CFlattenPropertySheet* pSheet,
                           const CImageSTM* pImage)
    : CPropertyPageResizing(nIDTemplate), m_pSheet(pSheet)
{
    SetCaption(pszCaption);
    if (pImage)
    {
        m_pInput = std::make_unique<CImageSTM>(*pImage);
        m_pResult = std::make_unique<CImageSTM>(*pImage);
        m_pMask = std::make_unique<CImageSTM>(*pImage);
    }
}

CFlattenPage::~CFlattenPage()
{
    // The panes show the images: they let go of them first.
    m_paneLeft.SetGraph(nullptr);
    m_paneRight.SetGraph(nullptr);
}

void CFlattenPage::BuildTemplate(const char* pszApplyText, bool bDirection,
                                 const std::vector<UnitItem_t>& items)
{
    m_bHasDirection = bDirection;
    std::vector<UnitItem_t> all = {
        {"Static", "Actual", SS_LEFT, 5, 3, 60, 10, 0},
        {"Static", "Filtered", SS_LEFT, 195, 3, 60, 10, 0},
        {"Button", "", BS_OWNERDRAW, 5, 14, 180, 180, IDC_BUTTON_IMG1},
        {"Button", "", BS_OWNERDRAW, 195, 14, 180, 180, IDC_BUTTON_IMG2},
        {"Button", "Subtract Type", BS_GROUPBOX, 5, 198, 90, 50, 0},
        {"Button", "Offset", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 208, 80, 10,
         IDC_SUBTRACT_OFFSET},
        {"Button", "Line", BS_AUTORADIOBUTTON, 10, 220, 80, 10, IDC_SUBTRACT_LINE},
        {"Button", "Parabola", BS_AUTORADIOBUTTON, 10, 232, 80, 10, IDC_SUBTRACT_PARABOLA},
        {"Button", pszApplyText, BS_PUSHBUTTON | WS_TABSTOP, 5, 256, 150, 16, IDC_BUTTON_APPLY_FLATTEN},
    };
    if (bDirection)
    {
        all.push_back({"Button", "Direction", BS_GROUPBOX, 100, 198, 80, 38, IDC_STATIC_DIRECTION});
        all.push_back({"Button", "Rows", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 105, 208, 70, 10,
                       IDC_RADIO_DIRECTION_ROWS});
        all.push_back(
            {"Button", "Columns", BS_AUTORADIOBUTTON, 105, 220, 70, 10, IDC_RADIO_DIRECTION_COLUMNS});
    }
    all.insert(all.end(), items.begin(), items.end());
    SetTemplateInDialogUnits(PAGE_WIDTH, PAGE_HEIGHT, all);
}

void CFlattenPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG1, m_paneLeft);
    DDX_Control(pDX, IDC_BUTTON_IMG2, m_paneRight);
}

BOOL CFlattenPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CheckDlgButton(IDC_SUBTRACT_OFFSET, BST_CHECKED);
    if (m_bHasDirection)
        CheckDlgButton(IDC_RADIO_DIRECTION_ROWS, BST_CHECKED);
    m_paneLeft.SetGraph(m_pInput.get());
    m_paneRight.SetGraph(m_pResult.get());
    // Square panes draw the image over their whole client, where the drawn geometry is mapped.
    for (CButtonPWTDraw* pPane : {&m_paneLeft, &m_paneRight})
    {
        SIZE removed = {};
        pPane->MakeSquare(&removed);
        pPane->InitPreview();
        pPane->SetState(CButtonPWTDraw::STATE_IDLE);
    }
    AddToolTipForWindow(this, 0, GetHelpText(), HELP_DURATION_MS, 0, nullptr, 0);
    return TRUE;
}

BOOL CFlattenPage::OnSetActive()
{
    const BOOL bShown = CPropertyPageResizing::OnSetActive();
    if (!m_pSheet || !m_pSheet->IsProcessing())
        RunPreview(false);
    return bShown;
}

void CFlattenPage::OnOK()
{
    CPropertyPageResizing::OnOK();
    if (m_pSheet)
        m_pSheet->RecordChoice(this);
}

CImageSTM* CFlattenPage::CreatePreviewResult(CImageSTM*, CImageSTM**, bool)
{
    return nullptr;
}

void CFlattenPage::OnParametersChanged()
{
    RunPreview(true);
}

void CFlattenPage::SetSubtractType(int iType)
{
    m_iSubtractType = iType;
    OnParametersChanged();
}

void CFlattenPage::SetDirection(int iDirection)
{
    m_iDirection = iDirection;
    OnParametersChanged();
}

void CFlattenPage::OnApplyButton()
{
    if (m_pSheet && m_pSheet->IsProcessing())
    {
        m_pSheet->StopProcess();
        m_pSheet->EnableButtons(true);
        OnProcessingChanged(false);
        return;
    }
    RunPreview(true);
}

void CFlattenPage::RunPreview(bool bApply)
{
    if (!m_pInput || (m_pSheet && m_pSheet->IsProcessing()))
        return;
    if (GetKind() != KIND_PLUS)
    {
        m_paneRight.SetGraph(nullptr);
        m_pResult.reset();
        m_pMask.reset();
    }
    CImageSTM* pMask = nullptr;
    CImageSTM* pResult = CreatePreviewResult(m_pInput.get(), &pMask, bApply);
    if (pMask)
        m_pMask.reset(pMask);
    if (pResult)
    {
        m_pResult.reset(pResult);
        m_paneRight.SetGraph(m_pResult.get());
        m_paneRight.Refresh(FALSE, TRUE);
    }
    m_paneLeft.Redraw();
}

void CFlattenPage::ShowResult(CImageSTM* pResult, CImageSTM* pMask)
{
    m_paneRight.SetGraph(nullptr);
    if (m_bLeftShowsMask)
        m_paneLeft.SetGraph(nullptr);
    m_pResult.reset(pResult);
    m_pMask.reset(pMask);
    m_paneRight.SetGraph(m_pResult.get());
    m_paneRight.Refresh(FALSE, TRUE);
    ShowLeftImage();
}

void CFlattenPage::ShowLeftImage()
{
    CImageSTM* pLeft = m_bLeftShowsMask && m_pMask ? m_pMask.get() : m_pInput.get();
    if (m_paneLeft.GetGraph() != pLeft)
    {
        m_paneLeft.SetGraph(pLeft);
        m_paneLeft.Refresh(FALSE, TRUE);
    }
    m_paneLeft.Redraw();
}

void CFlattenPage::ClearToolStatusText()
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", 0, FALSE);
}
