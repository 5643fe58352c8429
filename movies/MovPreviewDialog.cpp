#include "movies/MovPreviewDialog.h"

#include <algorithm>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/MeasureTexts.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT FRAME_BUTTONS[CMovPreviewDialog::SAMPLES] = {
    IDC_FLM_FRAME10, IDC_FLM_FRAME1, IDC_FLM_FRAME2, IDC_FLM_FRAME3, IDC_FLM_FRAME4,
    IDC_FLM_FRAME5,  IDC_FLM_FRAME6, IDC_FLM_FRAME7, IDC_FLM_FRAME8, IDC_FLM_FRAME9};
constexpr UINT FRAME_CAPTIONS[CMovPreviewDialog::SAMPLES] = {IDC_FLM_T10, IDC_FLM_T1, IDC_FLM_T2, IDC_FLM_T3,
                                                             IDC_FLM_T4,  IDC_FLM_T5, IDC_FLM_T6, IDC_FLM_T7,
                                                             IDC_FLM_T8,  IDC_FLM_T9};

struct Figure_t
{
    const char* pszLabel;
    UINT nID;
};
constexpr Figure_t FIGURES[] = {{"Frames:", IDC_FLM_INFO_FRAMES},   {"Rows:", IDC_FLM_INFO_ROWS},
                                {"Columns:", IDC_FLM_INFO_COLUMNS}, {"Data type:", IDC_FLM_INFO_TYPE},
                                {"X range:", IDC_FLM_INFO_XY},      {"Z range:", IDC_FLM_INFO_Z},
                                {"Voltage:", IDC_FLM_INFO_V},       {"Set Point:", IDC_FLM_INFO_I},
                                {"Date:", IDC_FLM_INFO_DATE},       {"Start time:", IDC_FLM_INFO_STIME},
                                {"Total time:", IDC_FLM_INFO_TTIME}};

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    std::vector<CDialog::UnitItem_t> items;
    for (int i = 0; i < CMovPreviewDialog::SAMPLES; ++i)
    {
        // Button i of the sample order sits at place (i + 9) mod 10: four, four and two a row.
        const int iPlace = (i + CMovPreviewDialog::SAMPLES - 1) % CMovPreviewDialog::SAMPLES;
        const int x = 8 + 95 * (iPlace % 4);
        const int y = 5 + 90 * (iPlace / 4);
        items.push_back({"Button", "", BS_OWNERDRAW, x, y, 60, 60, FRAME_BUTTONS[i]});
        items.push_back({"Static", "", SS_LEFT, x, y + 62, 90, 20, FRAME_CAPTIONS[i]});
    }
    items.push_back({"Button", "Info:", BS_GROUPBOX, 200, 185, 180, 128, IDC_FLM_INFO});
    int y = 196;
    for (const Figure_t& figure : FIGURES)
    {
        items.push_back({"Static", figure.pszLabel, SS_LEFT, 206, y, 52, 10,
                         figure.nID == IDC_FLM_INFO_I ? static_cast<UINT>(IDC_FLM_INFO_CI) : IDC_STATIC});
        items.push_back({"Static", "", SS_LEFT, 260, y, 116, 10, figure.nID});
        y += 10;
    }
    items.push_back({"Static", "Name:", SS_LEFT, 8, 320, 30, 10, IDC_STATIC});
    items.push_back(
        {"Edit", "", ES_READONLY | WS_TABSTOP, 40, 318, 240, 13, IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME});
    items.push_back({"Button", "Full Info", WS_TABSTOP, 8, 338, 60, 14, IDC_BUTTON_MOV_FULL_INFO});
    items.push_back({"Button", "Extract to folder...", WS_TABSTOP, 74, 338, 76, 14, IDC_BUTTON_EXTRACT});
    items.push_back({"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 240, 338, 60, 14, IDOK});
    items.push_back({"Button", "Cancel", WS_TABSTOP, 310, 338, 60, 14, IDCANCEL});
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CMovPreviewDialog, CDialogGraphPreview)
ON_COMMAND(IDC_BUTTON_MOV_FULL_INFO, &CMovPreviewDialog::OnFullInfo)
END_MESSAGE_MAP()

CMovPreviewDialog::CMovPreviewDialog(CImageMovie* pMovie, const CString& path, int iMode, CWnd* pParent,
                                     CSTMDoc* pDocument)
    : CDialogGraphPreview(pMovie, 1, IDD_DIALOG_FLOAD_MOV, iMode, pParent, pDocument)
{
    SetTemplateInDialogUnits(390, 360, MakeTemplate());
    SetFileName(path);
    if (!pMovie)
        return;
    m_header.Copy(*pMovie->GetHeader());
    m_strTitle = pMovie->GetTitle();
    FillFigures(*pMovie);
    TakeSamples(*pMovie);
}

CMovPreviewDialog::~CMovPreviewDialog()
{
    for (CButtonPreview& preview : m_arrPreviews)
        preview.SetGraph(nullptr);
}

std::vector<int> CMovPreviewDialog::SampleOrdinals(int nEnabled, int nAll)
{
    const int iStep = nEnabled >= SAMPLES ? nEnabled / SAMPLES : 1;
    const int nSamples = std::clamp(nEnabled, 0, static_cast<int>(SAMPLES));
    std::vector<int> ordinals;
    for (int k = 0, o = 0; k < nSamples; ++k, o += iStep)
        ordinals.push_back(std::max(std::min(o, nAll - 1), 0));
    return ordinals;
}

void CMovPreviewDialog::TakeSamples(CImageMovie& movie)
{
    const int iCurrent = movie.GetCurrentFrame(TRUE);
    const std::vector<int> ordinals =
        SampleOrdinals(movie.GetNumberOfFrames(false), movie.GetNumberOfFrames(true));
    for (size_t k = 0; k < ordinals.size(); ++k)
    {
        const int iFrame = movie.GetFrameOfPosition(ordinals[k]);
        const size_t uButton = (k + 1) % SAMPLES;
        m_arrSamples[uButton] = movie.GetFrameImage(iFrame, FALSE, "", "");
        if (m_arrSamples[uButton])
            m_arrSamples[uButton]->SetPalette(movie.GetPalette());
        m_arrCaptions[uButton].Format(
            "Frame #%03d\nTime = %s", ordinals[k],
            FormatMeasureAsTime(movie.GetFramesTimes().GetTime(iFrame), TRUE).GetString());
    }
    // The movie shows the frame it showed before.
    movie.LoadFrame(iCurrent);
}

void CMovPreviewDialog::FillFigures(CImageMovie& movie)
{
    CString text;
    const auto Add = [this](UINT nID, const CString& value) { m_arrFigures.emplace_back(nID, value); };
    text.Format("%d", movie.GetNumberOfFrames(false));
    Add(IDC_FLM_INFO_FRAMES, text);
    text.Format("%d", movie.GetNumberOfRowsInHeader());
    Add(IDC_FLM_INFO_ROWS, text);
    text.Format("%d", movie.GetNumberOfColumnsInHeader());
    Add(IDC_FLM_INFO_COLUMNS, text);
    Add(IDC_FLM_INFO_TYPE, movie.GetAcquisitionChannel());
    text.Format("%.1f \xC5", movie.GetXAmplitudeInUnit("\xC5"));
    Add(IDC_FLM_INFO_XY, text);
    const CMeasure z = movie.GetZAmplitude();
    text.Format("%.2lf %s", z.GetValue(z.GetUnit()), z.GetUnit().GetString());
    Add(IDC_FLM_INFO_Z, text);
    const CMeasure bias = movie.GetTopographyBias();
    text.Format("%.0lf %s", bias.GetValue(bias.GetUnit()), bias.GetUnit().GetString());
    Add(IDC_FLM_INFO_V, text);
    const CMeasure setPoint = movie.GetSetPoint().GetNormalized();
    text.Format("%.2lf %s", setPoint.GetValue(setPoint.GetUnit()), setPoint.GetUnit().GetString());
    Add(IDC_FLM_INFO_I, text);
    const CDateTime start = movie.GetAcquisitionStartTime();
    Add(IDC_FLM_INFO_DATE, start.FormatDate(TRUE));
    Add(IDC_FLM_INFO_STIME, start.FormatTime());
    Add(IDC_FLM_INFO_TTIME, FormatMeasureAsTime(movie.GetTotalTime(), FALSE));
}

CString CMovPreviewDialog::GetFigure(UINT nID) const
{
    for (const auto& [nFigure, text] : m_arrFigures)
        if (nFigure == nID)
            return text;
    return CString();
}

void CMovPreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogGraphPreview::DoDataExchange(pDX);
    for (int i = 0; i < SAMPLES; ++i)
        if (GetDlgItem(FRAME_BUTTONS[i]) && !m_arrPreviews[static_cast<size_t>(i)].GetSafeHwnd())
            DDX_Control(pDX, FRAME_BUTTONS[i], m_arrPreviews[static_cast<size_t>(i)]);
}

BOOL CMovPreviewDialog::OnInitDialog()
{
    CDialogGraphPreview::OnInitDialog();
    SetWindowText(TITLE_PREFIX + m_strTitle);
    SetDlgItemText(IDC_FLM_INFO, m_strTitle);
    SetDlgItemText(IDC_FLM_INFO_CI, "Set Point:");
    for (const auto& [nID, text] : m_arrFigures)
        SetDlgItemText(nID, text);
    for (int i = 0; i < SAMPLES; ++i)
    {
        CButtonPreview& preview = m_arrPreviews[static_cast<size_t>(i)];
        SetDlgItemText(FRAME_CAPTIONS[i], m_arrCaptions[static_cast<size_t>(i)]);
        if (!preview.GetSafeHwnd())
            continue;
        preview.SetGraph(m_arrSamples[static_cast<size_t>(i)].get());
        preview.InitPreview();
        SIZE removed = {};
        preview.MakeSquare(&removed);
    }
    return TRUE;
}

void CMovPreviewDialog::OnFullInfo()
{
    CFullInfoHeaderPropertySheet sheet(&m_header, FULL_INFO_CAPTION, this, 0);
    for (const char* pszKey : {"Acquisition channel", "Head type", "Acquisition Start Time", "Total Time"})
        sheet.ShowSectionKey("General Info", pszKey);
    for (const char* pszKey : {"Version", "Comments", "Saved with version", "Acquired with version"})
        sheet.ShowSectionKey("Miscellaneous", pszKey);
    CString factor;
    CString offset;
    for (int i = 0;; ++i)
    {
        factor.Format("Conversion Factor %02d", i);
        if (!m_header.HasKey("General Info", factor))
            break;
        offset.Format("Conversion Offset %02d", i);
        sheet.ShowSectionKey("General Info", factor);
        sheet.ShowSectionKey("General Info", offset);
    }
    sheet.DoModal();
}
