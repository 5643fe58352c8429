#include "view/STMPreviewDialog.h"

#include <iterator>
#include <memory>
#include <new>

#include "curves/DrawingSettings.h"
#include "data/DialogCommentsRepresentation.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MetaFileDC.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* SECTION_GENERAL = "General Info";
constexpr const char* SECTION_HEAD = "Head Settings";
constexpr const char* SECTION_MISCELLANEOUS = "Miscellaneous";
constexpr const char* KEY_COMMENTS = "Comments";
// Moved to the left when the extract button is not there.
constexpr int BUTTON_SHIFT_PIXELS = 60;

// A value of the left column: its sunken text, its label and the label's first caption.
struct Row_t
{
    UINT nValueID;
    UINT nLabelID;
    const char* pszLabel;
};
constexpr Row_t ROWS[] = {
    {IDC_STM_PREVIEW_DIALOG_HEAD_TYPE, IDC_STATIC, "Head type:"},
    {IDC_STM_PREVIEW_DIALOG_ROWS, IDC_PREVIEW_DIALOG_TEXT_ROWS, "Rows:"},
    {IDC_STM_PREVIEW_DIALOG_COLS, IDC_PREVIEW_DIALOG_TEXT_COLS, "Columns:"},
    {IDC_STM_PREVIEW_DIALOG_MAX, IDC_PREVIEW_DIALOG_TEXT_MAX, "Maximum:"},
    {IDC_STM_PREVIEW_DIALOG_MIN, IDC_PREVIEW_DIALOG_TEXT_MIN, "Minimum:"},
    {IDC_STM_PREVIEW_DIALOG_YOFFSET, IDC_PREVIEW_DIALOG_TEXT_YOFFSET, "Y-Offset [nm]:"},
    {IDC_STM_PREVIEW_DIALOG_XOFFSET, IDC_PREVIEW_DIALOG_TEXT_XOFFSET, "X-Offset [nm]:"},
    {IDC_STM_PREVIEW_DIALOG_ISET, IDC_PREVIEW_DIALOG_TEXT_ISET, "Set Point [nA]:"},
    {IDC_STM_PREVIEW_DIALOG_GAIN, IDC_PREVIEW_DIALOG_TEXT_GAIN, "Z Gain:"},
    {IDC_STM_PREVIEW_DIALOG_ZAMPLITUDE, IDC_PREVIEW_DIALOG_TEXT_ZAMPLITUDE, "Z-Amplitude [\xC5]:"},
    {IDC_STM_PREVIEW_DIALOG_REALXAMPL, IDC_PREVIEW_DIALOG_TEXT_REALXAMPL, "Real X-Ampl. [\xC5]:"},
    {IDC_STM_PREVIEW_DIALOG_REALYAMPL, IDC_PREVIEW_DIALOG_TEXT_REALYAMPL, "Real Y-Ampl. [\xC5]:"},
    {IDC_STM_PREVIEW_DIALOG_BIASVOLTAGE, IDC_PREVIEW_DIALOG_TEXT_BIASVOLTAGE, "Bias Voltage [mV]:"},
    {IDC_STM_PREVIEW_DIALOG_XFREQUENCY, IDC_PREVIEW_DIALOG_TEXT_XFREQUENCY, "X-Frequency [Hz]:"},
    {IDC_STM_PREVIEW_DIALOG_CALXY, IDC_PREVIEW_DIALOG_TEXT_CALXY, "Cal. X-Y [\xC5/V]:"},
    {IDC_STM_PREVIEW_DIALOG_CALZ, IDC_PREVIEW_DIALOG_TEXT_CALZ, "Cal. Z [\xC5/V]:"},
    {IDC_STM_PREVIEW_DIALOG_CALIV, IDC_PREVIEW_DIALOG_TEXT_CALIV, "Cal. I/V [mV/nA]:"},
    {IDC_STM_PREVIEW_DIALOG_FORCECONSTANT, IDC_STATIC, "Force Constant:"},
    {IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, IDC_STATIC, "Name:"},
    {IDC_STM_PREVIEW_DIALOG_VERSION, IDC_PREVIEW_DIALOG_TEXT_VERSION, "Version:"},
    {IDC_STM_PREVIEW_DIALOG_IMAGETYPE, IDC_PREVIEW_DIALOG_TEXT_IMAGETYPE, "Image Type:"},
};
constexpr int ROW_PITCH = 10;

// The keys of the full header that hold names, formulas and texts rather than values.
constexpr std::pair<const char*, const char*> PLAIN_TEXT_KEYS[] = {
    {SECTION_GENERAL, "Acquisition channel"},
    {SECTION_GENERAL, "Head type"},
    {SECTION_GENERAL, "Acquisition time"},
    {SECTION_HEAD, "Head Name"},
    {SECTION_HEAD, "X Calibration formula ({nm/V})"},
    {SECTION_HEAD, "Y Calibration formula ({nm/V})"},
    {SECTION_MISCELLANEOUS, "Version"},
    {SECTION_MISCELLANEOUS, KEY_COMMENTS},
    {SECTION_MISCELLANEOUS, "Saved with version"},
    {SECTION_MISCELLANEOUS, "Acquired with version"},
    {SECTION_MISCELLANEOUS, "View type"},
    {SECTION_MISCELLANEOUS, "FFT Type"},
};

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    std::vector<CDialog::UnitItem_t> items;
    int y = 6;
    for (const Row_t& row : ROWS)
    {
        items.push_back({"Static", row.pszLabel, 0, 6, y, 74, 9, row.nLabelID});
        if (row.nValueID == IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME)
            items.push_back({"Edit", "", ES_READONLY | WS_TABSTOP, 81, y - 1, 72, 10, row.nValueID});
        else
            items.push_back({"Static", "", SS_SUNKEN, 81, y, 72, 9, row.nValueID});
        y += ROW_PITCH;
    }
    const std::vector<CDialog::UnitItem_t> rest = {
        {"Static", "", 0, 6, y + 4, 110, 9, IDC_STATIC_COMMENTS},
        {"Button", "Comments", WS_TABSTOP, 118, y + 2, 40, 13, IDC_BUTTON_STM_PREVIEW_COMMENTS},
        {"Button", "Preview", BS_GROUPBOX, 160, 2, 190, 238, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 166, 12, 178, 178, IDC_STM_PREVIEW_DIALOG_IMAGE},
        {"Button", "Scale \nSettings", WS_TABSTOP, 166, 196, 42, 26, ID_BUTTON_IMAGE_SCALE_SETTINGS},
        {"Button", "Fullwindow \nmode", WS_TABSTOP, 211, 196, 42, 26, IDC_BUTTON_STM_PREVIEW_FULLSCREEN},
        {"Button", "Copy to \nClipboard", WS_TABSTOP, 256, 196, 42, 26, ID_BUTTON_INFO_COPY_CLIPBOARD},
        {"Button", "Copy to Clipboard \nwith Z Scale", WS_TABSTOP, 301, 196, 43, 26,
         ID_BUTTON_INFO_COPY_CLIPBOARD_WITH_SCALE},
        {"Button", "Color Table", BS_GROUPBOX, 354, 2, 72, 238, IDC_STATIC},
        {"Static", "", 0, 360, 14, 60, 9, IDC_STATIC_Z_MAX},
        {"Button", "", BS_OWNERDRAW, 370, 26, 40, 160, IDC_BUTTON_COLOR_SCALE},
        {"Static", "", 0, 360, 190, 60, 9, IDC_STATIC_Z_MIN},
        {"Button", "Copy to Clipboard", WS_TABSTOP, 358, 210, 64, 14, IDC_BUTTON_TO_CLIPBOARD},
        {"Button", "Full Info", WS_TABSTOP, 160, 250, 50, 14, IDC_BUTTON_FULL_INFO},
        {"Button", "Extract to folder...", WS_TABSTOP, 214, 250, 76, 14, IDC_BUTTON_EXTRACT},
        {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 318, 250, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 376, 250, 50, 14, IDCANCEL},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CSTMPreviewDialog, CDialogGraphPreview)
ON_COMMAND(IDC_BUTTON_STM_PREVIEW_COMMENTS, &CSTMPreviewDialog::OnComments)
ON_COMMAND(IDC_BUTTON_FULL_INFO, &CSTMPreviewDialog::OnFullInfo)
ON_COMMAND(IDC_BUTTON_TO_CLIPBOARD, &CSTMPreviewDialog::OnPaletteToClipboard)
ON_COMMAND(ID_BUTTON_IMAGE_SCALE_SETTINGS, &CSTMPreviewDialog::OnScaleSettings)
ON_COMMAND(ID_BUTTON_INFO_COPY_CLIPBOARD, &CSTMPreviewDialog::OnCopyToClipboard)
ON_COMMAND(IDC_BUTTON_STM_PREVIEW_FULLSCREEN, &CSTMPreviewDialog::OnFullWindow)
ON_COMMAND(ID_BUTTON_INFO_COPY_CLIPBOARD_WITH_SCALE, &CSTMPreviewDialog::OnCopyWithZScale)
END_MESSAGE_MAP()

CSTMPreviewDialog::CSTMPreviewDialog(CImageSTM* pImage, bool bExtractButton, int iMode, CWnd* pParent,
                                     CSTMDoc* pDocument)
    : CDialogGraphPreview(pImage, 1, IDD_STM_PREVIEW_DIALOG, iMode, pParent, pDocument),
      m_bExtractButton(bExtractButton)
{
    SetTemplateInDialogUnits(432, 272, MakeTemplate());
    // The preview draws the image inside its scales until Fullwindow mode is chosen.
    m_preview.m_bShowAxes = true;
    ReadValues();
}

CSTMPreviewDialog::~CSTMPreviewDialog()
{
    m_preview.SetGraph(nullptr);
}

CImageSTM* CSTMPreviewDialog::GetImage() const
{
    CGraph* pGraph = GetGraph();
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

CString CSTMPreviewDialog::GetValueText(UINT nID) const
{
    const auto found = m_values.find(nID);
    return found != m_values.end() ? found->second : CString();
}

CString CSTMPreviewDialog::GetLabelText(UINT nLabelID) const
{
    const auto found = m_labels.find(nLabelID);
    if (found != m_labels.end())
        return found->second;
    for (const Row_t& row : ROWS)
        if (row.nLabelID == nLabelID)
            return row.pszLabel;
    return CString();
}

void CSTMPreviewDialog::SetValue(UINT nID, const char* pszFormat, double lfValue)
{
    m_values[nID].Format(pszFormat, lfValue);
}

void CSTMPreviewDialog::SetLabel(UINT nLabelID, const char* pszFormat, const CString& unit)
{
    m_labels[nLabelID].Format(pszFormat, unit.GetString());
}

void CSTMPreviewDialog::ReadValues()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    m_values[IDC_STM_PREVIEW_DIALOG_IMAGETYPE] = pImage->GetAcquisitionChannel();
    m_zAmplitude = pImage->GetZAmplitude();
    m_strZUnit = m_zAmplitude.GetUnit();
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_ZAMPLITUDE, "Z Amplitude [%s]:", m_strZUnit);
    const CMeasure setPoint = pImage->GetSetPoint();
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_ISET, "Set Point [%s]:", setPoint.GetUnit());
    SetValue(IDC_STM_PREVIEW_DIALOG_ISET, "%.3lf", setPoint.GetValue(""));
    m_values[IDC_STM_PREVIEW_DIALOG_HEAD_TYPE] = pImage->GetHeadType();
    m_values[IDC_STM_PREVIEW_DIALOG_ROWS].Format("%i", pImage->GetRows());
    m_values[IDC_STM_PREVIEW_DIALOG_COLS].Format("%i", pImage->GetColumns());

    const CMeasure maximum = CMeasure(pImage->GetMaximum(), m_strZUnit).GetNormalized();
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_MAX, "Maximum [%s]:", maximum.GetUnit());
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_MIN, "Minimum [%s]:", maximum.GetUnit());
    SetValue(IDC_STM_PREVIEW_DIALOG_MAX, "%.2lf", maximum.GetValue(""));
    double factor = ConvertUnitFactor(m_strZUnit, maximum.GetUnit());
    // A unit the normalised one does not convert from keeps the value as it is.
    if (factor == -1.0)
        factor = 1.0;
    SetValue(IDC_STM_PREVIEW_DIALOG_MIN, "%.2lf", pImage->GetMinimum() * factor);

    m_xOffset = pImage->GetXOffset();
    m_yOffset = pImage->GetYOffset();
    m_xAmplitude = pImage->GetXAmplitude();
    m_yAmplitude = pImage->GetYAmplitude();
    SetValue(IDC_STM_PREVIEW_DIALOG_GAIN, "%.3lf", pImage->GetZGain());
    SetValue(IDC_STM_PREVIEW_DIALOG_ZAMPLITUDE, "%.2lf", m_zAmplitude.GetValue(""));
    SetValue(IDC_STM_PREVIEW_DIALOG_BIASVOLTAGE, "%.3lf", pImage->GetTopographyBiasInUnit("mV"));
    SetValue(IDC_STM_PREVIEW_DIALOG_XFREQUENCY, "%.3lf", pImage->GetXFrequencyInUnit("Hz"));
    m_xCalibration = pImage->GetXCalibration().GetNormalized();
    m_zCalibration = pImage->GetZCalibration().GetNormalized();
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_CALXY, "Cal. X-Y [%s]:", m_xCalibration.GetUnit());
    SetLabel(IDC_PREVIEW_DIALOG_TEXT_CALZ, "Cal. Z [%s]:", m_zCalibration.GetUnit());
    m_values[IDC_STM_PREVIEW_DIALOG_VERSION] = pImage->GetVersion();
}

void CSTMPreviewDialog::ShowMeasures()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    SetValue(IDC_STM_PREVIEW_DIALOG_CALXY, "%.3lf", m_xCalibration.GetValue(""));
    SetValue(IDC_STM_PREVIEW_DIALOG_CALZ, "%.3lf", m_zCalibration.GetValue(""));
    // The current through the preamplifier reads in mV/nA only on an STM head.
    double calibration = pImage->GetSignalGain();
    if (pImage->IsSTMHead())
        calibration *= pImage->GetPreampGainInUnit("mV/nA");
    SetValue(IDC_STM_PREVIEW_DIALOG_CALIV, "%.3lf", calibration);
    SetValue(IDC_STM_PREVIEW_DIALOG_FORCECONSTANT, "%.3lf", pImage->GetForceConstant().GetValue(""));
    const struct
    {
        const CMeasure* pMeasure;
        UINT nValueID;
        UINT nLabelID;
        const char* pszLabel;
        const char* pszFormat;
    } measures[] = {
        {&m_xOffset, IDC_STM_PREVIEW_DIALOG_XOFFSET, IDC_PREVIEW_DIALOG_TEXT_XOFFSET,
         "X-Offset [%s]:", "%.2lf"},
        {&m_yOffset, IDC_STM_PREVIEW_DIALOG_YOFFSET, IDC_PREVIEW_DIALOG_TEXT_YOFFSET,
         "Y-Offset [%s]:", "%.2lf"},
        {&m_xAmplitude, IDC_STM_PREVIEW_DIALOG_REALXAMPL, IDC_PREVIEW_DIALOG_TEXT_REALXAMPL,
         "X Amplitude [%s]:", "%.1lf"},
        {&m_yAmplitude, IDC_STM_PREVIEW_DIALOG_REALYAMPL, IDC_PREVIEW_DIALOG_TEXT_REALYAMPL,
         "Y Amplitude [%s]:", "%.1lf"},
        {&m_zAmplitude, IDC_STM_PREVIEW_DIALOG_ZAMPLITUDE, IDC_PREVIEW_DIALOG_TEXT_ZAMPLITUDE,
         "Z Amplitude [%s]:", "%.2lf"},
    };
    for (const auto& measure : measures)
    {
        const CMeasure normalised = measure.pMeasure->GetNormalized();
        SetValue(measure.nValueID, measure.pszFormat, normalised.GetValue(""));
        SetLabel(measure.nLabelID, measure.pszLabel, normalised.GetUnit());
    }
    m_preview.UpdateZLimitTexts();
    SetDlgItemText(IDC_STATIC_Z_MAX, m_preview.GetZMaxText());
    SetDlgItemText(IDC_STATIC_Z_MIN, m_preview.GetZMinText());
}

CString CSTMPreviewDialog::GetCommentsLine(const CString& comments)
{
    CString line = comments;
    const int lineFeed = comments.Find('\n');
    if (lineFeed >= 0)
        line = comments.Left(lineFeed > 0 && comments[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed);
    if (line.GetLength() > COMMENTS_LONGEST)
        line = line.Left(COMMENTS_SHOWN) + "...";
    return line;
}

void CSTMPreviewDialog::ShowComments()
{
    const CImageSTM* pImage = GetImage();
    SetDlgItemText(IDC_STATIC_COMMENTS, pImage ? GetCommentsLine(pImage->GetComments()) : CString());
}

std::vector<std::pair<CString, CString>> CSTMPreviewDialog::GetPlainTextKeys(const CParametersFile* pHeader)
{
    std::vector<std::pair<CString, CString>> keys;
    for (const auto& [pszSection, pszKey] : PLAIN_TEXT_KEYS)
        keys.emplace_back(pszSection, pszKey);
    if (!pHeader)
        return keys;
    for (int n = 0;; ++n)
    {
        CString factor;
        CString offset;
        factor.Format("Conversion Factor %02d", n);
        offset.Format("Conversion Offset %02d", n);
        if (!pHeader->HasKey(SECTION_GENERAL, factor))
            break;
        keys.emplace_back(SECTION_GENERAL, factor);
        keys.emplace_back(SECTION_GENERAL, offset);
    }
    return keys;
}

void CSTMPreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_STM_PREVIEW_DIALOG_IMAGE, m_preview);
    DDX_Control(pDX, IDC_BUTTON_COLOR_SCALE, m_colorTable);
    CDialogGraphPreview::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate)
        return;
    for (const Row_t& row : ROWS)
    {
        if (row.nValueID != IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME)
            SetDlgItemText(row.nValueID, GetValueText(row.nValueID));
        if (row.nLabelID != IDC_STATIC)
            SetDlgItemText(row.nLabelID, GetLabelText(row.nLabelID));
    }
}

BOOL CSTMPreviewDialog::OnInitDialog()
{
    CImageSTM* pImage = GetImage();
    if (pImage)
        m_preview.SetPreviewMode(pImage->GetViewType() != 0 ? CButtonPreview::MODE_3D : 0);
    CDialogGraphPreview::OnInitDialog();
    ShowComments();
    if (pImage)
        m_preview.SetPreviewMode(pImage->GetViewType() != 0 ? CButtonPreview::MODE_3D : 0);
    if (CWnd* pExtract = GetDlgItem(IDC_BUTTON_EXTRACT))
    {
        pExtract->ShowWindow(m_bExtractButton ? SW_SHOW : SW_HIDE);
        if (!m_bExtractButton)
            for (int nID : {IDOK, IDCANCEL})
                if (CWnd* pButton = GetDlgItem(nID))
                {
                    CRect rect;
                    pButton->GetWindowRect(&rect);
                    ScreenToClient(&rect);
                    rect.OffsetRect(-BUTTON_SHIFT_PIXELS, 0);
                    pButton->MoveWindow(&rect);
                }
    }
    SetWindowText(TITLE_PREFIX + GetGraphTitle());
    ShowMeasures();
    if (pImage && pImage->GetPalette())
        m_colorTable.m_pPalette.reset(new (std::nothrow) CSTMPalette(*pImage->GetPalette()));
    m_colorTable.Invalidate(TRUE);
    UpdateData(FALSE);
    UpdateButtons();
    return TRUE;
}

void CSTMPreviewDialog::UpdateButtons()
{
    const CImageSTM* pImage = GetImage();
    const bool b2D = pImage && pImage->GetViewType() == 0;
    if (CWnd* pSettings = GetDlgItem(ID_BUTTON_IMAGE_SCALE_SETTINGS))
        pSettings->EnableWindow(b2D && m_preview.m_bShowAxes ? TRUE : FALSE);
    if (CWnd* pFullWindow = GetDlgItem(IDC_BUTTON_STM_PREVIEW_FULLSCREEN))
        pFullWindow->EnableWindow(b2D ? TRUE : FALSE);
}

void CSTMPreviewDialog::OnComments()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CParametersFile* pHeader = pImage->GetHeader();
    CDialogCommentsRepresentation dialog(&pHeader, SECTION_MISCELLANEOUS, KEY_COMMENTS,
                                         GetMode() == MODE_EDIT_NAME ? TRUE : FALSE, this);
    dialog.DoModal();
    ShowComments();
}

void CSTMPreviewDialog::OnFullInfo()
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !pImage->GetHeader())
        return;
    CFullInfoHeaderPropertySheet sheet(pImage->GetHeader(), FULL_INFO_CAPTION, this, 0);
    for (const auto& [section, key] : GetPlainTextKeys(pImage->GetHeader()))
        sheet.ShowSectionKey(section, key);
    sheet.MarkSection(SECTION_NOTEBOOK);
    sheet.DoModal();
}

void CSTMPreviewDialog::OnPaletteToClipboard()
{
    m_colorTable.CopyToClipboard(m_preview.GetZMinText(), m_preview.GetZMaxText());
    ShowMessageBox(MESSAGE_PALETTE_COPIED, MB_ICONINFORMATION);
}

void CSTMPreviewDialog::OnScaleSettings()
{
    m_preview.ShowDrawingSettingsSheet(this, TRUE, TRUE);
}

void CSTMPreviewDialog::OnCopyToClipboard()
{
    m_preview.CopyToClipboard();
}

void CSTMPreviewDialog::OnFullWindow()
{
    const bool bWasScaleMode = m_preview.m_bShowAxes;
    SetDlgItemText(IDC_BUTTON_STM_PREVIEW_FULLSCREEN,
                   bWasScaleMode ? CAPTION_SCALE_MODE : CAPTION_FULLWINDOW_MODE);
    m_preview.m_bShowAxes = !bWasScaleMode;
    m_preview.Invalidate(TRUE);
    m_preview.Refresh(TRUE, TRUE);
    UpdateButtons();
}

void CSTMPreviewDialog::OnCopyWithZScale()
{
    CRect client;
    m_preview.GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    CRect bar;
    if (m_preview.m_bShowAxes)
    {
        CDrawingSettings* pSettings = m_preview.GetDrawingSettings();
        const int left = m_preview.GetLeftMargin(width, height);
        const int top = m_preview.GetTopMargin(width, height);
        // The plain margins of the drawing: the image's own add the room of its colour bar.
        const int right = pSettings ? pSettings->CDrawingSettings::GetRightMargin(width, height) : 0;
        const int bottom = pSettings ? pSettings->CDrawingSettings::GetBottomMargin(width, height) : 0;
        bar = CRect(width, top, width + (width - right - left) / 5, top + height - top - bottom);
    }
    else
    {
        const int x = static_cast<int>(width * 1.05);
        bar = CRect(x, 0, x + x / 5, height);
    }
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, nullptr, METAFILE_DESCRIPTION))
    {
        LogMessage("[CSTMPreviewDialog::OnCopyWithZScale] No recording could be started");
        return;
    }
    SIZE size = {width, height};
    POINT origin = {0, 0};
    if (CButtonPreview::LockPreviews(CButtonPreview::PAINT_LOCK_TIMEOUT_MS))
    {
        m_preview.DrawImagePreview(&dc, &size, &origin, FALSE);
        CButtonPreview::UnlockPreviews();
    }
    else
        LogMessage(
            "[CSTMPreviewDialog::OnCopyWithZScale] The preview is busy: the copy holds the colour bar only");
    m_colorTable.DrawColorTable(&dc, m_preview.GetZMinText(), m_preview.GetZMaxText(), bar.Width(),
                                bar.Height(), bar.left, bar.top);
    const HENHMETAFILE hRecording = dc.CloseEnhanced();
    if (!OpenClipboard(m_hWnd))
    {
        DeleteEnhMetaFile(hRecording);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_ENHMETAFILE, hRecording))
        DeleteEnhMetaFile(hRecording);
    CloseClipboard();
}
