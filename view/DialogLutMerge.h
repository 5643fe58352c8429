#pragma once

#include <memory>

#include "data/STMPalette.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SliderCtrl.h"
#include "shell/ZoltDialog.h"
#include "view/ButtonLUTDraw.h"

class CNumericEdit;

// "Merge two palettes": the palette being edited and a palette file of a folder side by side along
// the index axis, the first one given (100 - p) % of the entries, saved as a new palette file.
class CDialogLutMerge : public CZoltDialog
{
public:
    static constexpr const char* DEFAULT_NAME = "NewPalette.lut";
    static constexpr const char* MESSAGE_BAD_FILE = "This is not a good palette file.";
    static constexpr const char* QUESTION_OVERWRITE =
        "\nThis file name already exists.\nWould you like to overwrite this palette?";

    // The folder whose palette files are offered, and the first palette (not owned).
    CDialogLutMerge(const CString& folder, const CSTMPalette* pFirst, CWnd* pParent);
    ~CDialogLutMerge() override;

    const char* GetRuntimeClassName() const override { return "CDialogLutMerge"; }

    // The first palette in the indexes 0 .. b - 1 and the second in b .. 255, with
    // b = trunc((1 - p / 100) 256); the first alone at 0 % and the second alone at 100 %.
    static std::unique_ptr<CSTMPalette> MergePalettes(const CSTMPalette& first, const CSTMPalette* pSecond,
                                                      int iPercentage);

    bool HasFiles() const { return m_list.GetSafeHwnd() && m_list.GetCount() > 0; }
    const CSTMPalette* GetMergedPalette() const { return m_pMerged.get(); }
    const CSTMPalette* GetSecondPalette() const { return m_pSecond.get(); }
    CString GetNewName() const { return m_strNewName; }
    void SetNewName(const CString& name) { m_strNewName = name; }
    CString GetFolder() const { return m_strFolder; }
    int GetPercentage() const;
    CListBox* GetFileList() { return &m_list; }
    CNumericEdit* GetPercentageEdit() const { return m_pPercentage.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowseFolder();
    void OnSelchangeList();
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPercentageChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void EnableControls(bool bEnable);
    void FillFileList();
    void LoadSecondPalette();
    void Merge();
    void RefreshPreview();
    void SetPercentage(int iPercentage);

    CString m_strFolder;
    CString m_strNewName = DEFAULT_NAME;
    std::unique_ptr<CSTMPalette> m_pMerged;
    const CSTMPalette* m_pFirst = nullptr;
    std::unique_ptr<CSTMPalette> m_pSecond;
    std::unique_ptr<CNumericEdit> m_pPercentage;
    CButtonLUTDraw m_colorBar;
    CListBox m_list;
    CSliderCtrl m_slider;
    bool m_bInitialised = false;
};
