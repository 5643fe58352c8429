#pragma once

#include <array>
#include <memory>
#include <vector>

#include "browser/DialogGraphPreview.h"
#include "foundation/ImageHeader.h"
#include "platform/win/String.h"

class CImageMovie;
class CImageSTM;
class CSTMDoc;

// "Info" of a movie: ten frames spread evenly over it, each with its number among the enabled
// frames and its time, the movie's size, ranges, bias, set point, date and times, and the whole
// header under "Full Info", and "Extract to folder..." writes each frame of the movie's file as
// an image file of its own. The browser shows it on a movie read from a file (OK opens the file),
// the movie window on its own movie (OK renames it). The movie stays the caller's; the dialog
// keeps images of the frames it shows. GUI thread only.
class CMovPreviewDialog : public CDialogGraphPreview
{
public:
    static constexpr int SAMPLES = 10;
    static constexpr const char* TITLE_PREFIX = "Info: ";
    static constexpr const char* FULL_INFO_CAPTION = "Full Info";

    CMovPreviewDialog(CImageMovie* pMovie, const CString& path, int iMode, CWnd* pParent, CSTMDoc* pDocument);
    ~CMovPreviewDialog() override;

    const char* GetRuntimeClassName() const override { return "CMovPreviewDialog"; }

    // The ordinals among the enabled frames the previews show: every (n div 10)-th of n enabled
    // frames from 0, ten of them, or all of fewer than ten.
    static std::vector<int> SampleOrdinals(int nEnabled, int nAll);
    // The caption under preview button i (0 to 9, the first sample at 1) and what it shows.
    CString GetCaption(int iButton) const { return m_arrCaptions[static_cast<size_t>(iButton)]; }
    const CImageSTM* GetSample(int iButton) const { return m_arrSamples[static_cast<size_t>(iButton)].get(); }
    CString GetFigure(UINT nID) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnFullInfo();

    DECLARE_MESSAGE_MAP()

private:
    void FillFigures(CImageMovie& movie);
    void TakeSamples(CImageMovie& movie);

    CImageHeader m_header;
    CString m_strTitle;
    std::array<CButtonPreview, SAMPLES> m_arrPreviews;
    std::array<std::unique_ptr<CImageSTM>, SAMPLES> m_arrSamples;
    std::array<CString, SAMPLES> m_arrCaptions;
    std::vector<std::pair<UINT, CString>> m_arrFigures;
};
