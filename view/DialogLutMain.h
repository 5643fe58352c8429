#pragma once

#include <memory>

#include "data/STMPalette.h"
#include "shell/ZoltFileDialog.h"
#include "view/ButtonLUTDraw.h"

// The open dialog of palette files: below the file list, the chosen palette as a colour bar and
// "Apply", which loads the file named and sends it to the owner (WM_APPLY_PALETTE) to try out.
// OK loads the chosen file too, unless "Apply" already loaded that very file.
class CDialogLutMain : public CZoltFileDialog
{
public:
    static constexpr const char* MESSAGE_NO_PALETTE = "There is no palette selected, using default.";

    explicit CDialogLutMain(CWnd* pOwner);
    ~CDialogLutMain() override;

    // The palette shown first: a copy of it, or the grey ramp with a message for none.
    void SetInitialPalette(const CSTMPalette* pPalette);
    // A copy of the palette (none for null) becomes the selected one and is shown.
    void SetSelectedPalette(const CSTMPalette* pPalette);
    const CSTMPalette* GetSelectedPalette() const { return m_pSelected.get(); }
    void RefreshPreview();
    CString GetAppliedPath() const { return m_strAppliedPath; }
    void SetAppliedPath(const CString& path) { m_strAppliedPath = path; }
    // How many files "Apply" (or OK) loaded since the dialog opened.
    int GetLoadCount() const { return m_iLoads; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnFileNameOK() override;
    void OnApply();

    DECLARE_MESSAGE_MAP()

private:
    CButtonLUTDraw m_preview;
    std::unique_ptr<CSTMPalette> m_pSelected;
    CString m_strAppliedPath;
    CWnd* m_pOwner = nullptr;
    bool m_bApplied = false;
    int m_iLoads = 0;
};
