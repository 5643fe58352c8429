#pragma once

#include "files/SaveFileExtraOptions.h"
#include "shell/ZoltFileDialog.h"

class CScrollBar;

// "Save as": the program's save dialog for one file with the options panel below the file list.
// The caller reads the path, the 1-based filter index and, from the panel, width, height and
// quality after IDOK. EnterSaveAsFolder before and RememberSaveAsFolder after an OK keep the
// application's last Save As folder. GUI thread only.
class CDialogSaveFile : public CZoltFileDialog, public CSaveFileExtraOptions
{
public:
    CDialogSaveFile(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth, int iHeight,
                    double lfRatio, int iQuality, bool bKeepProportion, bool bManageExtension,
                    const CString& strNativeExtension);

    // The dialog starts in the application's last Save As folder; the process's current
    // directory is left alone.
    void EnterSaveAsFolder();
    // The folder of the chosen path becomes the application's last Save As folder.
    void RememberSaveAsFolder();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitDone() override;
    void OnTypeChange() override;
    void OnFileNameChange() override;
    // The options a file type needs, after a type change; the base shows none.
    virtual void ShowOptionsForType(int iFilterIndex);

    LRESULT OnNumericChangedMessage(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeepProportion();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
