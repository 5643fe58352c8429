#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "files/SaveFileExtraOptions.h"
#include "foundation/CommonThread.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;
class CGraphGroup;
class CGraphGroupView;
class CGraphProcessList;
class CImageSTM;

// "Export Group": every graph of every member file of the group through the window's chain of
// processes, on the "Group Export" worker, each result saved into a folder (native file, BMP or
// JPEG, or one movie of all the results), opened in a window of its own, or both. The worker
// reads and processes; saving, windows and the movie belong to the GUI thread, which takes the
// results the worker queues. Stop asks the worker to end after the graph in hand; the run ends
// when its end notice arrives.
class CDialogGroupExport : public CDialogResizing
{
public:
    static constexpr UINT WM_GROUP_EXPORT_PROGRESS = WM_APP + 0xE9;
    static constexpr WPARAM PROGRESS_STARTED = 0;
    static constexpr WPARAM PROGRESS_RESULT = 1;
    static constexpr WPARAM PROGRESS_ENDED = 2;
    static constexpr const char* SECTION_SETTINGS = "Group Export Settings";
    static constexpr const char* KEY_FOLDER = "Export folder";
    static constexpr const char* INVALID_FOLDER = "The folder is not valid. Please, change it.";
    static constexpr const char* EXPORTED_TITLE = "Exported";
    enum
    {
        FORMAT_NATIVE = 0,
        FORMAT_NATIVE_WITHOUT_SETTINGS,
        FORMAT_MOVIE,
        FORMAT_BMP,
        FORMAT_JPEG
    };
    enum
    {
        ACTION_SAVE = 0,
        ACTION_OPEN,
        ACTION_SAVE_AND_OPEN
    };

    CDialogGroupExport(CGraphGroupView* pView, int iWidth, int iHeight, double lfRatio, int iQuality,
                       bool bKeepProportion, bool bCurve, CWnd* pParent = nullptr);
    ~CDialogGroupExport() override;
    CDialogGroupExport(const CDialogGroupExport&) = delete;
    CDialogGroupExport& operator=(const CDialogGroupExport&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogGroupExport"; }
    BOOL OnInitDialog() override;

    // Start, or Stop while running.
    void OnStartStop();
    bool IsRunning() const { return m_bRunning; }
    void SetAction(int iAction);
    int GetAction() const { return m_iAction; }
    void SetFormat(int iFormat);
    void SetFolder(const CString& strFolder);
    const CString& GetProgressText() const { return m_strProgressText; }
    const CSaveFileExtraOptions& GetOptions() const { return m_options; }
    // The controls enabled and labelled by the state.
    void UpdateControls();

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse();
    void OnFormatChanged();
    void OnActionClicked();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // What the worker reads, fixed at Start; the results it hands to the dialog.
    struct ExportJob_t
    {
        std::vector<CString> arrFiles;
        std::unique_ptr<CGraphProcessList> pChain;
        CRITICAL_SECTION lock;
        std::vector<CGraph*> arrResults;
        HWND hNotify = nullptr;
    };
    static UINT WorkerFunction(CCommonThread* pThread);
    void ReadControls();
    void StoreFolder();
    // The run's end: the worker gone, the movie written unless cancelled.
    void EndRun(bool bCancelled);
    void HandleResult(CGraph* pResult);
    // A name not given to another result of this run: "_2", "_3" ... before the extension.
    CString UniquePath(const CString& strPath);
    bool SaveBitmap(CImageSTM* pImage, const CString& strPath, bool bJpeg);
    void AddMovieFrame(CImageSTM* pImage, const CString& strPath);
    void FinishMovie(bool bCancelled);
    void SetProgress(int iPosition);
    void FreeResults();

    CGraphGroupView* m_pView;
    bool m_bRunning = false;
    // Stop was pressed: what the run made is dropped, a movie not written.
    bool m_bStopAsked = false;
    int m_iAction = ACTION_SAVE;
    int m_iFormat = FORMAT_NATIVE;
    CString m_strFolder;
    CComboBox m_comboFormat;
    CProgressCtrl m_progress;
    CString m_strProgressText;
    CSaveFileExtraOptions m_options;
    std::unique_ptr<CCommonThread> m_pWorker;
    std::unique_ptr<ExportJob_t> m_pJob;
    int m_iFiles = 0;
    std::vector<CString> m_arrWritten;
    CString m_strMovieFile;
    int m_nMovieFrames = 0;
    // The movie's frames, turned as a movie file keeps them, written when the run ends.
    std::vector<std::unique_ptr<CImageSTM>> m_arrMovieFrames;
};
