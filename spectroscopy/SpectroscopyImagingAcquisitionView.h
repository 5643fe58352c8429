#pragma once

#include <array>
#include <memory>

#include "console/AcquiredLineReceiver.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "spectroscopy/SpectroscopyImagingToolBar.h"

class CCmdUI;
class CFont;
class CImageSpectroscopyImagingAcquired;
class CNumericColorEdit;

// The live view of a spectroscopy-imaging acquisition for one scan direction (1 forward, 2
// backward), in a child frame of the acquisition frame: a header with the display ranges of the
// topography and of the ramp images, then the cells of the data set of the shown ramp direction
// and input channel, drawn line by line as the scan acquires them. The frame keeps one view a
// direction and shows one at a time. GUI thread only.
class CSpectroscopyImagingAcquisitionView : public CScrollView, public CAcquiredLineReceiver
{
public:
    static constexpr const char* VIEWER_SECTION = "Spectroscopy Imaging Acquisition viewer settings";
    static constexpr const char* PLACEMENT_SECTION = "Window placements";
    static constexpr const char* PLACEMENT_KEY = "Spectroscopy Imaging Acquisition window placement";
    static constexpr double MAX_RANGE = 9999.9;
    static constexpr COLORREF CURRENT_LINE_COLOUR = RGB(252, 40, 40);
    static constexpr COLORREF RAMP_PLOT_COLOUR = RGB(40, 252, 80);
    static constexpr COLORREF MARKER_ERASE_COLOUR = RGB(255, 255, 255);

    // The data set's kinds of a scan direction, forward ramp first.
    explicit CSpectroscopyImagingAcquisitionView(int iDirection = 1);
    ~CSpectroscopyImagingAcquisitionView() override;
    CSpectroscopyImagingAcquisitionView(const CSpectroscopyImagingAcquisitionView&) = delete;
    CSpectroscopyImagingAcquisitionView& operator=(const CSpectroscopyImagingAcquisitionView&) = delete;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The line the DSP thread stored: its row repainted and drawn, or the whole view when the
    // ramps changed. A line outside the data set is ignored with a log line.
    void OnLineAcquired(int iLine) override;
    // Every row of the kind's data set (-1 the shown kind) repainted with the present ranges and
    // corrections, then the view redrawn.
    void RefreshAllLines(int iKind);
    // The topography cell and, with the ramp plot, its column marker.
    void RedrawImages();
    // The data set of this scan direction, forward or backward ramp, of the current input channel.
    CImageSpectroscopyImagingAcquired* GetShownImage(bool bForwardRamp) const;
    // The shown kind's data set and its partner of the other ramp direction.
    CImageSpectroscopyImagingAcquired* GetCurrentDataSet() const;
    CImageSpectroscopyImagingAcquired* GetPartnerDataSet() const;
    int GetDirection() const { return m_iDirection; }
    CSpectroscopyImagingToolBar& GetToolBar() { return m_toolBar; }
    CNumericColorEdit* GetTopoRangeEdit() const { return m_pEditTopoRange.get(); }
    CNumericColorEdit* GetInputRangeEdit() const { return m_pEditInputRange.get(); }
    int GetTopoFilter() const { return m_iTopoFilter; }
    bool IsInputChannelOffset() const { return m_bInputChannelOffset != 0; }
    int GetTextSize() const { return m_iTextSize; }
    // The frame title for a mode: "CITS Acquisition Viewer", "Spectroscopy Imaging ..." for "Custom".
    static CString TitleForMode(const CString& mode);
    // The header's text size (points) and range-edit width (pixels) for a client width in a frame
    // of that width: s = font size x width / frame width (0 for no frame width).
    static int HeaderScale(int iFontSize, int iClientWidth, int iFrameWidth);
    CSpinButtonCtrl* GetRampSpinner(int iSlot) const
    {
        return m_arrSpinners[static_cast<std::size_t>(iSlot)].get();
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnInputChannelSelected(WPARAM wParam, LPARAM lParam);
    void OnRepaint();
    void OnExpanded();
    void OnTopoPlane();
    void OnInputChannelOffset();
    void OnRamp(UINT nID);
    void OnUpdateExpanded(CCmdUI* pCmdUI);
    void OnUpdateTopoPlane(CCmdUI* pCmdUI);
    void OnUpdateInputChannelOffset(CCmdUI* pCmdUI);
    void OnUpdateRamp(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void LayoutHeader(CDC* pDC);
    // The topography and ramp-image limits of the data set from the range edits.
    void SetLimits(CImageSpectroscopyImagingAcquired* pData) const;
    // The kind shown; the view of its scan direction takes the other's place.
    void SelectRamp(int iKind, int iPlotToClose, bool bForward);
    void RecreateRampSpinners();
    void ShowRampSpinners();
    void DrawMarkers(CDC* pDC, CImageSpectroscopyImagingAcquired* pData);

    int m_iDirection;
    int m_iLastMarkedLine = 0;
    int m_iCurrentLine = 0;
    int m_iTextSize = 0;
    int m_iTopoFilter = 2;
    int m_bInputChannelOffset = 1;
    std::unique_ptr<CFont> m_pHeaderFont;
    std::unique_ptr<CNumericColorEdit> m_pEditTopoRange;
    std::unique_ptr<CNumericColorEdit> m_pEditInputRange;
    CScrollBar m_scrollTopoRange;
    CScrollBar m_scrollInputRange;
    std::array<std::unique_ptr<CSpinButtonCtrl>, 3> m_arrSpinners;
    CSpectroscopyImagingToolBar m_toolBar;
};
