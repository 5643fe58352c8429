#pragma once

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/ListCtrl.h"
#include "platform/win/Types.h"

class CGraph;
class CGraphGroup;
class CGraphGroupView;
class CGraphProcessList;
class CProgressInStatus;

// "Group Information": the group's files (add, remove, choose the one the window shows) and its
// chain of processes (remove the last), with a preview of the chain on any member. It works on
// copies of the group and of the chain and hands them to the window on OK only; Cancel leaves
// the window as it was. A preview runs in the background and is stopped, never waited for.
class CDialogGroupInfo : public CDialogResizing
{
public:
    static constexpr const char* FILE_LIST_TIP =
        "Files in the group can be added or removed using this list.\nThe first file is the one that will "
        "be shown in the window.";

    explicit CDialogGroupInfo(CGraphGroupView* pView, CWnd* pParent = nullptr);
    ~CDialogGroupInfo() override;
    CDialogGroupInfo(const CDialogGroupInfo&) = delete;
    CDialogGroupInfo& operator=(const CDialogGroupInfo&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogGroupInfo"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    const CGraphGroup* GetGroupCopy() const { return m_pGroup; }
    const CGraphProcessList* GetChainCopy() const { return m_pChain; }
    bool IsPreviewRunning() const { return m_bPreviewRunning; }
    CGraph* GetPreviewGraph() const { return m_preview.GetGraph(); }
    // The file list's menu for the selected row, then the chosen command.
    void ShowFileListMenu(CPoint point);
    void OnSetRepresentativeFile();
    void OnAddFiles();
    void OnRemoveFile();
    void OnRemoveLastProcess();
    // Preview, or Stop while a preview runs.
    void OnPreview();
    // Buttons and lists enabled and labelled by the state.
    void UpdateControls();

protected:
    void OnOK() override;
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnGraphProcessList(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillFileRows();
    void FillProcessRows();
    int GetSelectedFile() const;
    void StopPreview();

    CGraphGroupView* m_pView;
    bool m_bModified = false;
    bool m_bPreviewRunning = false;
    CProgressInStatus* m_pProgress = nullptr;
    CGraph* m_pPreviewSource = nullptr;
    CGraphProcessList* m_pChain = nullptr;
    CGraphGroup* m_pGroup = nullptr;
    CListCtrl m_listFiles;
    CListCtrl m_listProcesses;
    CButtonPreview m_preview;
};
