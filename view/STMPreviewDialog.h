#pragma once

#include <map>
#include <utility>
#include <vector>

#include "browser/DialogGraphPreview.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "view/ButtonLUTDraw.h"

class CImageSTM;
class CParametersFile;
class CSTMDoc;

// "Info": an image with its colour table, the main acquisition values of its header, the first
// line of its comments, and buttons for the full header, the comments, the preview's drawing
// settings and copies of the preview or the colour table to the clipboard. The image view opens it
// on a copy of its image in the name-editing mode, the browser on an image read from a file. The
// image stays the caller's. GUI thread only.
class CSTMPreviewDialog : public CDialogGraphPreview
{
public:
    static constexpr const char* TITLE_PREFIX = "Info: ";
    static constexpr const char* FULL_INFO_CAPTION = "Full Info";
    static constexpr const char* MESSAGE_PALETTE_COPIED = "Palette copied to clipboard";
    static constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
    static constexpr const char* METAFILE_DESCRIPTION = "ZOLT Image with scale";
    static constexpr const char* CAPTION_SCALE_MODE = "Scale mode";
    static constexpr const char* CAPTION_FULLWINDOW_MODE = "Fullwindow mode";
    static constexpr const char* SECTION_NOTEBOOK = "Notebook Parameters";
    // Comments longer than this show their first COMMENTS_SHOWN characters and "...".
    static constexpr int COMMENTS_LONGEST = 20;
    static constexpr int COMMENTS_SHOWN = 17;

    CSTMPreviewDialog(CImageSTM* pImage, bool bExtractButton, int iMode, CWnd* pParent, CSTMDoc* pDocument);
    ~CSTMPreviewDialog() override;

    const char* GetRuntimeClassName() const override { return "CSTMPreviewDialog"; }

    // The first line of the comments (a carriage return before the line feed left out), cut to
    // COMMENTS_SHOWN characters and "..." when longer than COMMENTS_LONGEST.
    static CString GetCommentsLine(const CString& comments);
    // The keys the full header shows as they are written, as (section, key); the whole of
    // SECTION_NOTEBOOK besides.
    static std::vector<std::pair<CString, CString>> GetPlainTextKeys(const CParametersFile* pHeader);
    // What the value control (IDC_STM_PREVIEW_DIALOG_...) or its label shows.
    CString GetValueText(UINT nID) const;
    CString GetLabelText(UINT nLabelID) const;
    CButtonPreview& GetPreview() { return m_preview; }
    CButtonLUTDraw& GetColorTable() { return m_colorTable; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnComments();
    void OnFullInfo();
    void OnPaletteToClipboard();
    void OnScaleSettings();
    void OnCopyToClipboard();
    void OnFullWindow();
    void OnCopyWithZScale();

    DECLARE_MESSAGE_MAP()

private:
    CImageSTM* GetImage() const;
    // The values of the header that the constructor reads.
    void ReadValues();
    // The measures shown normalised, with their labels.
    void ShowMeasures();
    void ShowComments();
    // The scale settings and full-window buttons follow the view type and the scale mode.
    void UpdateButtons();
    void SetValue(UINT nID, const char* pszFormat, double lfValue);
    void SetLabel(UINT nLabelID, const char* pszFormat, const CString& unit);

    bool m_bExtractButton;
    CMeasure m_xCalibration;
    CMeasure m_zCalibration;
    CMeasure m_xAmplitude;
    CMeasure m_yAmplitude;
    CMeasure m_zAmplitude;
    CMeasure m_xOffset;
    CMeasure m_yOffset;
    std::map<UINT, CString> m_values;
    std::map<UINT, CString> m_labels;
    CButtonLUTDraw m_colorTable;
    CString m_strZUnit;
};
