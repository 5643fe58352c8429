#pragma once

#include <array>
#include <memory>

#include "controls/ZoltComboBox.h"
#include "shell/ZoltDialog.h"

class CNumericColorEdit;

// The settings of a second head: its scanner's X, Y and Z calibrations, whether its feedback
// starts on, and the input channels of its normal force, lateral force and sum signals. They
// live in the document's C2ndHeadSettings; without a document the dialog shows the defaults, its
// channel lists are disabled and OK keeps nothing. Cancel keeps nothing either. GUI thread,
// modal.
class CDialog2ndHead : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Second Head Settings";
    enum eCalibration
    {
        CALIBRATION_X,
        CALIBRATION_Y,
        CALIBRATION_Z,
        CALIBRATIONS
    };

    CDialog2ndHead();
    ~CDialog2ndHead() override;
    CDialog2ndHead(const CDialog2ndHead&) = delete;
    CDialog2ndHead& operator=(const CDialog2ndHead&) = delete;

    CNumericColorEdit* GetCalibrationEdit(int iCalibration) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter does not close the dialog.
    void OnOK() override {}
    void OnAccept();
    // An Enter in a calibration edit makes its value the applied one.
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CNumericColorEdit>, CALIBRATIONS> m_tpEdits;
    CZoltComboBox m_comboNormalForce;
    CZoltComboBox m_comboLateralForce;
    CZoltComboBox m_comboSum;
};
