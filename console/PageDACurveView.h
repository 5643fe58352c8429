#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "controls/PropertyPageResizing.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "platform/win/String.h"
#include "resources/Resource.h"

class CCurve;
class CCurveAcqSettings;
class CCurveDAArray;
class CFZDAData;
class CFZSavingOptions;
class CNumericColorEdit;

// The pictures and tooltips of the four saving check boxes (curves, average, image, with the
// image), push buttons on every curve page that saves; each picture fills its share of the box.
struct CurveSaveCheckIcon_t
{
    UINT nIcon;
    double lfFraction;
};
inline constexpr CurveSaveCheckIcon_t CURVE_SAVE_CHECK_ICONS[4] = {{IDI_ICON_FZ_CURVES_21, 0.75},
                                                                   {IDI_ICON_FZ_AVERAGE_21, 0.75},
                                                                   {IDI_ICON_FZ_3DMODES_18, 0.65},
                                                                   {IDI_ICON_FZ_LITHOCURVES_18, 0.65}};
inline constexpr const char* CURVE_SAVE_CHECK_TIPS[4] = {
    "Saves all the acquired curves.", "Saves the average curve.",
    "Saves all the acquired curves as an image<br>(each curve as a line of the image).",
    "Saves all the acquired curves and the<br>Main Channel image in the same file."};

// The curve-view page to itself: the selected curve is shown.
inline constexpr UINT WM_CURVE_SHOW_SELECTED = 0x8038;

// The live page of a curve sheet in the Advanced and PFM levels: the curves of the running or the
// last run in 1, 2, 4, 6 or 8 previews (one a view of the display data), the start and stop, the
// browsing of the curves, their average or all of them, the histogram marks and what each view
// saves. GUI thread only; the run reaches it by posted messages.
class CPageDACurveView : public CPropertyPageResizing, public CCurveSavingFiller
{
public:
    static constexpr int MAX_VIEWS = 8;
    // The show modes.
    static constexpr int SHOW_SELECTED = 0;
    static constexpr int SHOW_AVERAGE = 1;
    static constexpr int SHOW_ALL = 2;

    // nIDTemplate one of IDD_PROPPAGE_DA_CURVE_VIEW1 ... IDD_PROPPAGE_DA_CURVE_VIEW8.
    CPageDACurveView(const CString& strKind, UINT nIDTemplate);
    ~CPageDACurveView() override;

    const char* GetRuntimeClassName() const override { return "CPageDACurveView"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The template of a number of views; 0 for a number with none.
    static UINT TemplateForViews(int iViews);
    // The views the page's template shows.
    int GetTemplateViews() const;

    bool IsFZ() const;
    bool IsIZ() const;
    bool IsIV() const;
    bool IsZV() const;
    bool IsGC() const;
    CFZDAData* GetDAData() const;
    CFZSavingOptions* GetSavingOptions() const;
    // The display data's settings of its level; null without them.
    CCurveAcqSettings* GetCurrentSettings() const;
    CCurveDAArray* GetAcquiredCurves() const;

    // Stops the run and waits for its end; the curves completed so far are kept.
    void StopAcquisition();
    // View iView's curve iCurve (-1 the average) into pCurve, with the drawing of the view's curve;
    // the saving of the kind's curves asks the page while it exists.
    void FillCurveForSaving(int iView, int iCurve, CCurve* pCurve) override;
    void EnableSaveIV(bool bEnable);
    void UpdateSaveToolTips();
    int GetShowMode() const { return m_iShowMode; }
    int GetFrameNumber() const;
    int GetCurvesCome() const { return m_iCurvesCome; }
    CNumericColorEdit* GetFrameEdit() const { return m_pFrameEdit.get(); }
    CCurveButtonPreviewWithTools& GetPreview(int i) { return m_arrPreviews[static_cast<std::size_t>(i)]; }
    // The curve shown in the preview: a new one with the crosshair, the same one only redrawn.
    static void ShowCurveInPreview(CCurveButtonPreviewWithTools& preview, CCurve* pCurve);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnButtonDoIt();
    void OnDestroy();
    // The icons follow the buttons' new sizes.
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnAcquisitionStarted(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveAcquired(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowSelected(WPARAM wParam, LPARAM lParam);
    // A double click on a view's preview, outside a run: the sheet's process page takes it.
    LRESULT OnDoubleClickView(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericValueValidated(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    // A settings page's "Do": the run starts, or the one going on stops.
    LRESULT OnStartStop(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnRadioShow(UINT nID);
    void OnCheckUseCurveInHistogram();
    void OnCheckSaveFlags(UINT nID);
    void OnCheckSaveIV();
    void OnButtonSaveAll();
    void OnButtonSaveView(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void StartAcquisition();
    // Idle: the kind's start text and the browsing and saving controls enabled; running: "Stop"
    // and those controls disabled.
    void SetRunningControls(bool bRunning);
    void EmptyPreviews();
    // The save icons on save-all and the views' save buttons, and the saving check boxes'
    // pictures, at the buttons' present sizes; nothing before the page's window exists.
    void SetButtonIcons();
    // The buttons that carry an icon.
    std::vector<UINT> IconButtons() const;
    // The display curves remade for the show mode and filled with what it shows.
    void RefreshViews();
    void SetAxisTexts();
    void ShowInPreviews();
    void CheckShowRadio();
    void LoadSaveFlags();
    void StoreSaveFlags(int iView);
    int LinesPerCurve() const;
    CString DoText() const;

    CString m_strKind;
    UINT m_nTemplate;
    std::array<CCurveButtonPreviewWithTools, MAX_VIEWS> m_arrPreviews;
    std::unique_ptr<CNumericColorEdit> m_pFrameEdit;
    int m_iShowMode = SHOW_SELECTED;
    int m_iCurrentCurve = 0;
    // The curves the run in progress or the last one brought (the last WM_CURVE_ACQUIRED's count).
    int m_iCurvesCome = 0;
    bool m_bPageInitialized = false;
};
