#pragma once

#include "console/ButtonPhotodiode.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/DialogResizing.h"
#include "controls/StaticBitmap.h"

class CPhotodiodeData;

// The modeless "Photodiode" window of the acquisition face: the target with the light spot, the
// optical-power bar, the laser's On and Off and the "Tune Photodiode" button, while the DSP thread
// streams the readings. Opened and closed by the frame's photodiode commands; closing it stops a
// running tune. GUI thread only.
class CDialogPhotodiode : public CDialogResizing
{
public:
    static constexpr COLORREF SUM_BAR_COLOR = 0xF00000;

    explicit CDialogPhotodiode(CWnd* pParent = nullptr);
    ~CDialogPhotodiode() override;

    const char* GetRuntimeClassName() const override { return "CDialogPhotodiode"; }
    BOOL OnInitDialog() override;

    CButtonPhotodiode& GetTarget() { return m_target; }
    CButtonMaxMinLevel& GetSumBar() { return m_sumBar; }
    // The laser's picture: the diode alone while the laser is off, with its beam while it is on.
    CStaticBitmap& GetLaserPicture() { return m_laserPicture; }
    // The readings in the bar, the status panes and the target: kind 1 the first of a tune, -1
    // any, 2 the tune's end (the bar emptied, the panes cleared).
    void OnSignals(int iKind);
    // Clicks "Tune Photodiode" when it is enabled, as the gamepad's two triggers do.
    void PressTune();

protected:
    void OnClose();
    void OnOK() override {}
    void OnCancel() override;
    void OnDestroy();
    void OnPaint();
    void OnLaserOn();
    void OnLaserOff();
    void OnTuneClicked();
    LRESULT OnJoystickLaserOn(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickLaserOff(WPARAM wParam, LPARAM lParam);
    LRESULT OnPhotodiodeSignals(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableTune(WPARAM wParam, LPARAM lParam);
    LRESULT OnLaserChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableLaserButtons(WPARAM wParam, LPARAM lParam);
    LRESULT OnPhotodiodeValues(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void OnTune(bool bChecked);
    void RefreshLaserButtons();
    void ShowSumBar(int iReading, bool bShow);
    // Pane iIndex (1 vertical, 2 horizontal, 3 power) of the acquisition frame.
    static void ShowValue(int iIndex, bool bShow, int iReading);
    static CPhotodiodeData* Data();

    CButtonMaxMinLevel m_sumBar;
    CButtonPhotodiode m_target;
    CStaticBitmap m_laserPicture;
};
