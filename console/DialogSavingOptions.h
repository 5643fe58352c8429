#pragma once

#include "console/DialogSavingOptionsWizard.h"

// "Saving Options": the reduced dialog's folder and name, the number to begin with, the saving
// type (applied at once: Cancel keeps it) and whether lithography runs save their curves.
class CDialogSavingOptions : public CDialogSavingOptionsWizard
{
public:
    explicit CDialogSavingOptions(CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogSavingOptions"; }

    bool m_bSaveLithoCurves = false;
    // The highest number the dialog stores.
    static constexpr long long MAX_NUMBER = 9999;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CString GetNumberToStore() const override;
    void OnResetIndex();
    void OnSaveOne();
    void OnSaveContinuous();
    void OnSaveAndSecure();

    DECLARE_MESSAGE_MAP()

private:
    void ChooseSavingType(int iType);
    // The icon of the type; other types leave the icons as they are.
    void ShowSavingTypeIcon(int iType);
};
