#pragma once

#include <memory>

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/ScrollView.h"
#include "platform/win/Types.h"

class CCmdUI;
class CDC;
class CManipulationDoc;
class CManipulationToolBar;

// To the manipulation view: a manipulation run starts a curve.
inline constexpr UINT WM_MANIPULATION_NEW_CURVE = 0x80BF;
// wParam a heap CCurve with the data of one ramp, which the view takes over.
inline constexpr UINT WM_MANIPULATION_CURVE_DATA = 0x80C0;
// The manipulation run ended.
inline constexpr UINT WM_MANIPULATION_CURVE_END = 0x80C1;

// The manipulation window's view: its toolbar switches the nanomanipulation mode on and off,
// chooses the input channel and the drawing configuration, and runs that configuration on the DSP
// as a manipulation; the ramps of the run come back as the lines of a curve that the document
// records and the view draws. GUI thread only, except GetManipulationView.
class CManipulationView : public CScrollView
{
    DECLARE_DYNCREATE(CManipulationView)

public:
    static constexpr const char* TITLE = "Nanomanipulation";
    static constexpr const char* PLACEMENT_SECTION = "Window placements";
    static constexpr const char* PLACEMENT_KEY = "Manipulation window placement";
    static constexpr const char* TEXT_INVALID_CONFIG = "This configuration is not valid. Please, correct it";
    static constexpr const char* TEXT_SAVE_QUESTION =
        "The current curves are not saved. Do you want to save them?\n";

    // Registers the view as the acquisition's manipulation view.
    CManipulationView();
    ~CManipulationView() override;

    CManipulationDoc* GetManipulationDocument() const;
    CManipulationToolBar* GetToolBar() const { return m_pToolBar.get(); }
    bool IsRunning() const { return m_bRunning; }

    // The mode switches on (the program is downloaded) or, after the save question, off.
    void ToggleActive();
    // The mode is switched off after the save question; false when the mode stays (Cancel, or a
    // save that failed).
    bool Deactivate();
    // Runs the chosen drawing configuration as a manipulation; false when nothing was started.
    bool Apply();
    // The recorded curves to a file; false when they were not saved.
    bool SaveCurves();
    // The configuration combo's selection becomes the manipulation's configuration.
    void SelectConfig(const CString& strName, int iIndex);

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnManipulationActive();
    void OnManipulationApply();
    void OnManipulationModifyOnMove();
    void OnManipulationSave();
    void OnManipulationSettings();
    void OnConfigChange();
    void OnInputChannelChange();
    void OnUpdateApply(CCmdUI* pCmdUI);
    void OnUpdateModifyOnMove(CCmdUI* pCmdUI);
    void OnUpdateSettings(CCmdUI* pCmdUI);
    void OnUpdateSave(CCmdUI* pCmdUI);
    LRESULT OnNewCurve(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveEnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnChildFrameClose(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The mode is on and no manipulation runs.
    bool IsIdleAndActive() const;

    bool m_bRunning = false;
    std::unique_ptr<CManipulationToolBar> m_pToolBar;
};

// The acquisition's manipulation view while it exists, else null. Any thread may ask.
CManipulationView* GetManipulationView();
// Any thread: the message posted to the manipulation view's window; FALSE without the window.
BOOL PostToManipulationView(UINT message, WPARAM wParam, LPARAM lParam);
