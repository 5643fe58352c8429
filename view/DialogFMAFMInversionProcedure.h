#pragma once

#include <array>
#include <functional>
#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "curves/FMAFMInversion.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CParametersFile;
class CProgressInStatus;

// "FM-AFM Inversion Procedure": the frequency-shift data the window shows, with an optional
// amplitude and excitation of the same kind and size, the instrument and lever parameters and
// the choice of outputs, inverted on Apply or OK (curves at once, images on the worker thread,
// stopped by Cancel). OK opens every output in a window of its own; the parameters persist in
// the settings file and in parameter files of their own.
class CDialogFMAFMInversionProcedure : public CDialogResizing, public CFMAFMInversion
{
public:
    static constexpr const char* CAPTION = "FM-AFM Inversion Procedure";
    static constexpr const char* SECTION = "FM-AFM Inversion Procedure";
    static constexpr const char* NOT_3D_MODES_QUESTION =
        "FM-AFM Inversion procedure should only be applied to 3dModes data. Otherwise, unexpected results "
        "may be obtained. Do you want to continue?";
    static constexpr const char* PROGRESS_TEXT = "Calculating";
    static constexpr const char* FAILED_TEXT = "Error while doing the process";
    static constexpr int PARAMETERS = 8;

    CDialogFMAFMInversionProcedure(const CGraph* pInput, bool bMultipleMode, CWnd* pParent);
    ~CDialogFMAFMInversionProcedure() override;

    const char* GetRuntimeClassName() const override { return "CDialogFMAFMInversionProcedure"; }

    // The eight keys of the section, as the edits hold them.
    void SaveParameters(CParametersFile* pFile);
    // Each stored measure converted to its edit's unit (taken as stored when it does not convert).
    void LoadParameters(CParametersFile* pFile);
    // A single choice among the open graphs of the predicate other than the window's own; null
    // when nothing was chosen.
    CGraph* SelectCompatibleGraph(const std::function<bool(const CGraph*, const CGraph*)>& predicate);
    // The edits' values, then the inversion; FALSE when nothing started.
    BOOL RunInversion(bool bCloseAfter);

    CString GetAxisUnit() const { return m_strAxisUnit; }
    CString GetDataUnit() const { return m_strDataUnit; }
    CButtonPreview& GetOutputPreview(int iSlot) { return m_outputPreviews[iSlot]; }
    CNumericEdit& GetEdit(int iParameter) { return m_edits[iParameter]; }

    // The candidate differs from the input and has its kind, size and ranges.
    static bool IsCompatibleCurve(const CGraph* pInput, const CGraph* pCandidate);
    static bool IsCompatibleExcitationCurve(const CGraph* pInput, const CGraph* pCandidate);
    static bool IsCompatibleImage(const CGraph* pInput, const CGraph* pCandidate);
    static bool IsCompatibleExcitationImage(const CGraph* pInput, const CGraph* pCandidate);
    static bool IsCompatibleSpectroscopyImaging(const CGraph* pInput, const CGraph* pCandidate);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOutputReplaced(int iSlot, CGraph* pOutput) override;
    void OnApply();
    void OnCancelButton();
    void OnSelectAmplitude();
    void OnSelectExcitation();
    void OnClearAmplitude();
    void OnClearExcitation();
    void OnOutputCheck(UINT nID);
    void OnLoad();
    void OnSave();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ReadEdits();
    // The calibrations that the data's units fix (Z in a length, the shift in a frequency) take
    // their conversion factors.
    void ApplyUnitCalibrations();
    // The enabling rules, after every change of state.
    void UpdateControls();
    // The label's format filled with the angstrom and the unit.
    void SetCalibrationLabel(UINT nID, const char* pszFormat, const char* pszTo, const CString& unit);
    void ShowInput(CButtonPreview& preview, CGraph* pGraph);
    void OpenOutputs();
    // Why the computation gave nothing, in a message box.
    void ShowRefusal();
    void DeleteProgress();

    // The window's own graph, which the selections leave out.
    const CGraph* m_pSource;
    // A map's outputs take the display settings of the map window the dialog was opened from.
    CWnd* m_pParentWindow;
    CString m_strAxisUnit;
    CString m_strDataUnit;
    CString m_strAmplitudeUnit;
    std::array<CNumericEdit, PARAMETERS> m_edits;
    CButtonPreview m_previewFrequencyShift;
    CButtonPreview m_previewAmplitude;
    CButtonPreview m_previewExcitation;
    std::array<CButtonPreview, OUTPUT_SLOTS> m_outputPreviews;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    bool m_bStopRequested = false;
};
