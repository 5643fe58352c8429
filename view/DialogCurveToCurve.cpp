#include "view/DialogCurveToCurve.h"

#include <array>
#include <new>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/Logger.h"
#include "resources/Resource.h"

namespace
{
struct CurveKind_t
{
    UINT nID;
    const char* pszCaption;
    const char* pszKind;
    // The source already is of this kind: nothing to convert to.
    bool (*isKind)(const CCurve&);
    CCurve* (*make)(const CCurve*);
    const char* pszSuffix;
};

template <class Curve> CCurve* Make(const CCurve* pSource)
{
    return new (std::nothrow) Curve(pSource);
}

const std::array KINDS = {
    CurveKind_t{IDC_RADIO_CURVE_GC, "Generic Curve ", "Generic",
                [](const CCurve& c) { return c.IsGenericCurve(); }, &Make<CCurve>,
                " :converted to generic curve"},
    CurveKind_t{IDC_RADIO_CURVE_FZ, "Curve FZ", "FZ", [](const CCurve& c) { return c.IsCurveFZ(); },
                &Make<CCurveFZ>, " :converted to curve fz"},
    CurveKind_t{IDC_RADIO_CURVE_IV, "Curve IV", "IV", [](const CCurve& c) { return c.IsCurveIV(); },
                &Make<CCurveIV>, " :converted to curve iv"},
    CurveKind_t{IDC_RADIO_CURVE_IZ, "Curve IZ", "IZ", [](const CCurve& c) { return c.IsCurveIZ(); },
                &Make<CCurveIZ>, " :converted to curve iz"},
    CurveKind_t{IDC_RADIO_CURVE_ZV, "Curve ZV", "ZV", [](const CCurve& c) { return c.IsCurveZV(); },
                &Make<CCurveZV>, " :converted to curve zv"},
    CurveKind_t{IDC_RADIO_CURVE_HISTOGRAM, "Curve Histogram", "Histogram",
                [](const CCurve& c) { return c.IsCurveHistogram(); }, &Make<CCurveHistogram>,
                " :converted to curve histogram"},
    CurveKind_t{IDC_RADIO_CURVE_PROFILE, "Curve Profile", "Profile",
                [](const CCurve& c) { return c.IsCurveProfile(); }, &Make<CCurveProfile>,
                " :converted to curve profile"},
};

constexpr int RADIO_TOP = 18;
constexpr int RADIO_STEP = 14;
} // namespace

BEGIN_MESSAGE_MAP(CDialogCurveToCurve, CDialogResizing)
ON_COMMAND_RANGE(IDC_RADIO_CURVE_GC, IDC_RADIO_CURVE_PROFILE, &CDialogCurveToCurve::OnKindChosen)
END_MESSAGE_MAP()

CDialogCurveToCurve::CDialogCurveToCurve(const CCurve* pSource, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_CURVE_TO_CURVE, pParent), m_pSource(pSource)
{
    static_assert(IDC_RADIO_CURVE_PROFILE - IDC_RADIO_CURVE_GC + 1 == static_cast<int>(KINDS.size()),
                  "the kinds' buttons are one range");
    std::vector<UnitItem_t> items = {{"Button", " Convert to... ", BS_GROUPBOX, 5, 5, 100,
                                      20 + RADIO_STEP * static_cast<int>(KINDS.size()), IDC_STATIC},
                                     {"Button", "", BS_OWNERDRAW, 112, 9, 150, 100, IDC_BUTTON_CURVE},
                                     {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 130, 55, 14, IDOK},
                                     {"Button", "Cancel", WS_TABSTOP, 208, 130, 55, 14, IDCANCEL}};
    for (std::size_t i = 0; i < KINDS.size(); ++i)
        items.push_back({"Button", KINDS[i].pszCaption,
                         static_cast<DWORD>(BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0)), 12,
                         RADIO_TOP + RADIO_STEP * static_cast<int>(i), 88, 10, KINDS[i].nID});
    SetTemplateInDialogUnits(270, 150, items);
}

CDialogCurveToCurve::~CDialogCurveToCurve()
{
    // The copy goes with the dialog; the preview no longer draws it.
    m_preview.SetGraph(nullptr);
}

BOOL CDialogCurveToCurve::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Change Curve type");
    if (m_pSource)
        m_pPreviewCopy.reset(new (std::nothrow) CCurve(m_pSource));
    m_preview.SubclassDlgItem(IDC_BUTTON_CURVE, this);
    m_preview.SetGraph(m_pPreviewCopy.get());
    m_preview.InitPreview();
    for (const CurveKind_t& kind : KINDS)
        if (CWnd* pButton = GetDlgItem(kind.nID))
            pButton->EnableWindow(m_pSource && !kind.isKind(*m_pSource));
    const CWnd* pGeneric = GetDlgItem(IDC_RADIO_CURVE_GC);
    const UINT nStart = pGeneric && pGeneric->IsWindowEnabled() ? IDC_RADIO_CURVE_GC : IDC_RADIO_CURVE_FZ;
    CheckDlgButton(nStart, BST_CHECKED);
    OnKindChosen(nStart);
    return TRUE;
}

void CDialogCurveToCurve::OnKindChosen(UINT nID)
{
    for (const CurveKind_t& kind : KINDS)
        if (kind.nID == nID)
            m_strKind = kind.pszKind;
}

CCurve* CDialogCurveToCurve::MakeConverted() const
{
    if (!m_pSource)
        return nullptr;
    for (const CurveKind_t& kind : KINDS)
        if (m_strKind == kind.pszKind)
        {
            CCurve* pCurve = kind.make(m_pSource);
            if (!pCurve)
            {
                LogMessage("[CDialogCurveToCurve] No memory for the %s curve", kind.pszKind);
                return nullptr;
            }
            pCurve->SetTitle(m_pSource->GetTitle() + kind.pszSuffix);
            return pCurve;
        }
    return nullptr;
}

void CDialogCurveToCurve::OnOK()
{
    if (CCurve* pCurve = MakeConverted())
    {
        // Without a document the curve stays ours, and the opener has said so.
        if (!OpenGraphInNewDocument(pCurve))
            delete pCurve;
    }
    CDialogResizing::OnOK();
}
