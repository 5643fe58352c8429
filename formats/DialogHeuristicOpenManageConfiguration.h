#pragma once

#include "controls/DialogResizing.h"
#include "platform/win/String.h"

class CDialogHeuristicOpen;
class CIniFile;

// Saves, loads or removes a named layout of the heuristic open in the settings object of its
// dialog, which writes them to their file when it goes. The dialog ends only when the action
// succeeded (a removal asked and refused ends it too). GUI thread.
class CDialogHeuristicOpenManageConfiguration : public CDialogResizing
{
public:
    enum Mode_e
    {
        MODE_SAVE = 1,
        MODE_LOAD = 2,
        MODE_REMOVE = 3
    };

    CDialogHeuristicOpenManageConfiguration(CDialogHeuristicOpen* pParent, CIniFile* pSettings, int iMode);
    ~CDialogHeuristicOpenManageConfiguration() override = default;

    const char* GetRuntimeClassName() const override { return "CDialogHeuristicOpenManageConfiguration"; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectConfiguration();
    void OnLeaveList();
    void OnAssociate();

    DECLARE_MESSAGE_MAP()

private:
    CString GetName() const;

    CDialogHeuristicOpen* m_pHeuristicOpen;
    CIniFile* m_pSettings;
    int m_iMode;
};
