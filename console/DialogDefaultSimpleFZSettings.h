#pragma once

#include <memory>

#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurveAcqSettings;
class CFZDAData;
class CNumericColorEdit;

// The "Default Parameters ..." dialog of a simple curve page: the basic settings of the kind
// (points, samples per point and, for IV curves, the recover times and the overvoltage) and the
// first view's "Use Z sensor" flag of FZ and IZ curves. The two check boxes change their flag at
// once; the edits and the points reach the settings on OK only. It writes no file. GUI thread.
class CDialogDefaultSimpleFZSettings : public CZoltDialog
{
public:
    // The edits, in the order of their members.
    enum eEdit
    {
        EDIT_RECOVER_ON = 0,
        EDIT_RECOVER_OFF,
        EDIT_OVERVOLTAGE,
        EDIT_NUMBER,
        EDIT_SAMPLES,
        EDIT_COUNT
    };

    // nIDTemplate IDD_DIALOG_IV_SIMPLE_DEFAULT_SETTINGS for IV curves, else
    // IDD_DIALOG_DA_CURVE_SIMPLE_DEFAULT_SETTINGS.
    CDialogDefaultSimpleFZSettings(const CString& strKind, UINT nIDTemplate, CWnd* pParent);
    ~CDialogDefaultSimpleFZSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogDefaultSimpleFZSettings"; }
    BOOL OnInitDialog() override;

    bool IsFZ() const;
    bool IsIZ() const;
    bool IsIV() const;
    bool IsZV() const;
    bool IsGC() const;
    CFZDAData* GetDAData() const;
    CCurveAcqSettings* GetBasicSettings() const;
    CNumericColorEdit* GetEdit(int iEdit) const;
    CComboBox& GetPointsList() { return m_comboPoints; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCheckRecoverEnable();
    void OnCheckUseZSensor();
    DECLARE_MESSAGE_MAP()

private:
    void EnableRecoverEdits(bool bEnable);

    std::unique_ptr<CNumericColorEdit> m_tpEdits[EDIT_COUNT];
    CString m_strKind;
    CComboBox m_comboPoints;
};
