#pragma once

#include <memory>

#include "platform/ui/SliderCtrl.h"
#include "shell/ZoltFileDialog.h"

class CNumericEdit;
class CScrollBar;

// The save-session dialog: "Add comment" edits the session's comments, the slider chooses the
// quality of the screen preview (80 at the start). The caller reads the path, GetComments and
// GetPreviewQuality after IDOK. GUI thread only.
class CDialogSaveSession : public CZoltFileDialog
{
public:
    CDialogSaveSession();
    ~CDialogSaveSession() override;

    double GetPreviewQuality() const { return m_lfPreviewQuality; }
    CString GetComments() const { return m_strComments; }

    static constexpr const char* SESSION_FILTER = "Zolt session files (*.zolt)|*.zolt|All files (*.*)|*.*||";
    static constexpr int INITIAL_PREVIEW_QUALITY = 80;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnAddComment();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    double m_lfPreviewQuality = 100.0;
    CString m_strComments;
    CSliderCtrl m_sliderQuality;
    std::unique_ptr<CNumericEdit> m_pQualityEdit;
};
