#pragma once

#include "litho/LithoCodeView.h"

class CLithoInstBlock;

// The editor of one half of a drawing configuration: the start code run before each drawn
// figure, or the finish code run after it, kept in "<name>_start.conf" and "<name>_finish.conf" of
// the lithography folder. The lithography frame makes two, one for each half; both show the
// configuration chosen in the settings. Its own toolbar opens, saves, saves under another name and
// compiles; a half that draws a figure is refused. It has no compile-results bar of its own and no
// file but through the code editor's commands. GUI thread only.
class CLithoConfigView : public CLithoCodeView
{
    DECLARE_DYNCREATE(CLithoConfigView)

public:
    CLithoConfigView();

    // The frame marks each editor as one of the two halves.
    void SetStartEditor(bool bStart);
    bool IsStartEditor() const { return m_bStartEditor; }
    bool IsFinishEditor() const { return m_bFinishEditor; }

    // Shows and compiles this editor's half of the configuration ("(new...)": an empty program),
    // the compiled half (or none) given to the code manager's configuration of the name.
    void LoadConfiguration(const CString& strName);
    // Both files of the configuration exist, their names matched regardless of case.
    static bool ConfigurationFilesExist(const CString& strName);
    // A modified text written to the half's file: true. Not modified: false, nothing written. A
    // failed write says "Error saving %s" and leaves the text modified.
    bool SaveConfiguration(const CString& strName, bool bCompile);
    // Both halves saved under the name; a name without files is asked for first ("Add Litho
    // Configuration") and both halves are written. The settings bar lists and selects the name.
    void SaveConfigurationAs(const CString& strName, bool* pbStartSaved, bool* pbFinishSaved, bool bCompile);
    void SaveCurrentConfiguration(bool* pbStartSaved, bool* pbFinishSaved, bool bCompile);
    // This half compiled (saved first when modified); null when it does not compile, is empty, is
    // left unsaved, or draws a figure ("Error: There is figure(s) in the configuration." in
    // *pError). The caller owns the block.
    CLithoInstBlock* CompileConfiguration(CString* pError, bool* pbStartSaved, bool* pbFinishSaved);
    // Both editors load the configuration and the settings bar selects it.
    void OpenConfiguration(const CString& strName);

    CString GetTitleText() const override;

protected:
    UINT GetToolBarId() const override;
    void ShowEditorWindow() override;
    void UpdateStatusLine(long iLine) override;
    void SaveWindowPosition() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnCloseViewWindow(WPARAM wParam, LPARAM lParam);
    void OnLithoConfigOpen();
    void OnLithoConfigSave();
    void OnLithoConfigSaveAs();
    void OnLithoConfigCompile();
    void OnLithoCodeApply();

    DECLARE_MESSAGE_MAP()

private:
    // The other half's editor, or null.
    CLithoConfigView* GetOtherEditor() const;
    void ToggleWindow() const;

    bool m_bStartEditor = false;
    bool m_bFinishEditor = false;
};
