#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CIniFile;
class CNumericColorEdit;

// The editor of the cantilever list in the lever file: each lever's geometry, tip, materials,
// force constant and resonance under its name, and the lever mounted on the head. Save and Delete
// write the file at once; OK names the chosen lever the active one (Cancel does not). Not
// editable (while measuring) it shows the levers and keeps the mounted one. GUI thread, modal.
class CDialogLeverSettings : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Lever Settings";
    static constexpr int NUMBERS = 6;

    CDialogLeverSettings(bool bEditable, CWnd* pParent);
    ~CDialogLeverSettings() override;
    CDialogLeverSettings(const CDialogLeverSettings&) = delete;
    CDialogLeverSettings& operator=(const CDialogLeverSettings&) = delete;

    // The levers as listed: every section of the file's user part but "Active lever".
    const std::vector<CString>& GetLevers() const { return m_arrLevers; }
    const CString& GetLeverName() const { return m_strName; }
    // The edit of the number key ("Lever L1", "Lever force constant" ...); null for another key.
    CNumericColorEdit* GetNumberEdit(const CString& strKey) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter answers as OK does.
    void OnOK() override;
    void OnListSelect();
    void OnListOpen();
    void OnShapeChosen();
    void OnShapeTyped();
    void OnSave();
    void OnDelete();
    void OnAccept();

    DECLARE_MESSAGE_MAP()

private:
    // The current lever's numbers and texts into the controls; the shape is added to the shape
    // list when it is not there.
    void ShowLever();
    void SelectShape();
    void FillLeverList();
    void SelectInList(const CString& strName);
    bool IsLever(const CString& strName) const;

    bool m_bEditable;
    CIniFile* m_pFile;
    std::vector<CString> m_arrLevers;
    CString m_strName;
    CString m_strOpeningName;
    CString m_strLeverShape;
    CString m_strLeverMaterial;
    CString m_strTipMaterial;
    CString m_strTipShape;
    std::array<std::unique_ptr<CNumericColorEdit>, NUMBERS> m_tpEdits;
    CListBox m_listLevers;
    CComboBox m_comboShape;
};
