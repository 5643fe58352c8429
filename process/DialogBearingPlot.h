#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

class CGraph;
class CImageSTM;
class CNumericColorEdit;

// "Bearing Plot": the bearing area or volume of a copy of an image for heights between two
// limits, computed by the bearing plot process in the background after every change of a
// setting and previewed. OK is possible once a result has arrived; OK, Cancel and the close box
// first stop a running calculation and wait for its end, so the worker never reads a deleted
// image. GUI thread only.
class CDialogBearingPlot : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Bearing Plot";
    static constexpr const char* MESSAGE_MAX_BELOW_MIN = "Maximum height must be greater than minimum Height";
    static constexpr const char* MESSAGE_UNITS =
        "In Ironed surface and volume calculation, X, Y and Z units must be convertible";
    static constexpr int DEFAULT_POINTS = 100;
    static constexpr int MIN_POINTS = 2;
    static constexpr int MAX_POINTS = 4096;
    // How long closing waits for a running calculation to end.
    static constexpr DWORD STOP_TIMEOUT_MS = 10000;

    CDialogBearingPlot(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogBearingPlot() override;

    const char* GetRuntimeClassName() const override { return "CDialogBearingPlot"; }

    // The last curve delivered; the dialog's.
    CGraph* GetResult() const { return m_pResult; }
    // The "don't show again" answer of the unit message, for the run.
    static bool& UnitsMessageSilenced();

    // The handlers' work, public for the tests that drive the dialog.
    void OnApply();
    void OnBearingOk();
    void OnBearingCancel();
    void OnSurface();
    void OnVolume();
    void OnUnit();
    void OnPercentage();
    void OnFloodedVolume();
    void OnOccupiedVolume();
    void OnIronedSurface();

    CNumericColorEdit* GetMinHeightEdit() const { return m_pMinHeightEdit.get(); }
    CNumericColorEdit* GetMaxHeightEdit() const { return m_pMaxHeightEdit.get(); }
    CNumericColorEdit* GetPointsEdit() const { return m_pPointsEdit.get(); }
    CImageSTM* GetImage() const { return m_pImage.get(); }

    bool m_bSurface = true;
    bool m_bPercent = false;
    bool m_bIronedSurface = false;
    bool m_bFloodedVolume = true;
    CMeasure m_measImageMin;
    CMeasure m_measImageMax;
    CMeasure m_measMinHeight;
    CMeasure m_measMaxHeight;
    CMeasure m_measXAmplitude;
    CMeasure m_measYAmplitude;
    CMeasure m_measZAmplitude;
    CString m_strZUnit;
    CString m_strAreaUnit;
    CString m_strVolumeUnit;
    int m_nPoints = DEFAULT_POINTS;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override;

    DECLARE_MESSAGE_MAP()

private:
    // The calculation of the present settings, when no process runs and the units allow it.
    void Calculate();
    bool CheckUnits() const;
    int GetMode() const;
    void ShowChoices();
    // Every control but Apply only while no process runs; Apply reads "Stop" then.
    void UpdateControlStates();
    // Stops a running calculation; false when it did not end within the bound.
    bool StopRunningProcess();

    std::unique_ptr<CImageSTM> m_pImage;
    CGraph* m_pResult = nullptr;
    std::unique_ptr<CNumericColorEdit> m_pMinHeightEdit;
    std::unique_ptr<CNumericColorEdit> m_pMaxHeightEdit;
    std::unique_ptr<CNumericColorEdit> m_pPointsEdit;
    CButtonPreview m_preview;
};
