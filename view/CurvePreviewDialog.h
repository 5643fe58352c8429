#pragma once

#include <memory>

#include "browser/DialogGraphPreview.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "view/CurveCrosshair.h"

class CCurve;
class CCurveDrawingSettings;
class CSTMDoc;

// "Info" of one curve: the curve in a preview with a crosshair that reads its points in curve
// units in the status bar, its lines and points, its linear extents with their units, its version
// and file kind, the first line of its comments, and buttons for the comments and the full header.
// Opened by the browser on a file's curve (mode 0: "Load" opens the file, the comments are read
// only) or by the curve window on a copy (name-editing mode: the comments may be edited). Cancel
// drops what the preview's drawing-settings menu changed. The curve stays the caller's. GUI
// thread only.
class CCurvePreviewDialog : public CDialogGraphPreview
{
public:
    static constexpr const char* CAPTION = "Info";
    static constexpr const char* FULL_INFO_CAPTION = "Full Info";
    static constexpr const char* MESSAGE_MEASURING = CCurveCrosshair::MESSAGE_MEASURING;
    // Comments longer than this show their first COMMENTS_SHOWN characters and "...".
    static constexpr int COMMENTS_LONGEST = 35;
    static constexpr int COMMENTS_SHOWN = 32;

    CCurvePreviewDialog(CCurve* pCurve, int iMode = MODE_PREVIEW, CWnd* pParent = nullptr,
                        CSTMDoc* pDocument = nullptr);
    ~CCurvePreviewDialog() override;

    const char* GetRuntimeClassName() const override { return "CCurvePreviewDialog"; }
    CCurve* GetCurve() const;
    CButtonPreview& GetPreview() { return m_preview; }
    // The first line of the comments without the line feeds before it (and without the character
    // before its own line feed), cut to COMMENTS_SHOWN characters and "..." when longer than
    // COMMENTS_LONGEST.
    static CString GetCommentsLine(const CString& comments);
    // The crosshair at a point of the preview's client area: the last one is taken away, the new
    // one drawn inverted and read in the status bar while it lies in the plot. A repaint of the
    // preview forgets the last one, which it painted over.
    void TrackCrosshair(CPoint point);
    CPoint GetCrosshairPoint() const { return m_crosshair.GetPoint(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    void OnComments();
    void OnFullInfo();

    DECLARE_MESSAGE_MAP()

private:
    void ShowComments();

    std::unique_ptr<CCurveDrawingSettings> m_pSavedSettings;
    CCurveCrosshair m_crosshair;
};
