#pragma once

#include <atomic>

#include "foundation/ZoltMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CCommonThread;
class CGraph;
class CImageSTM;
class CWnd;

// The result codes of a run, shared by Run, TakeResult, TakeOutput and the context's result.
enum _eGraphProcessResult
{
    GRAPH_PROCESS_RESULT_OK = 0,
    GRAPH_PROCESS_RESULT_WRONG_KIND = 1,
    GRAPH_PROCESS_RESULT_NO_INPUT = 2,
    GRAPH_PROCESS_RESULT_BAD_ARGUMENTS = 3,
    GRAPH_PROCESS_RESULT_NOT_FINISHED = 4
};

// What a process run shares between the thread that started it and the worker that executes the
// process: input, output slots, progress counters, result and finished flag, and the window that
// hears about the run. The worker writes, the starter reads while it runs, so every shared field is
// atomic; the slots are taken only once the worker has ended or said it has finished.
class CGraphProcessContextInterface
{
public:
    static constexpr int OUTPUT_SLOTS = GRAPH_PROCESS_OUTPUT_SLOTS;

    CGraphProcessContextInterface(CCommonThread* pThread, CGraph* pInput, CWnd* pOwner);
    CGraphProcessContextInterface(const CGraphProcessContextInterface&) = delete;
    CGraphProcessContextInterface& operator=(const CGraphProcessContextInterface&) = delete;
    // Deletes every output still in a slot; from here on the handle resolves to null.
    virtual ~CGraphProcessContextInterface();

    virtual bool IsProcessContext() const { return false; }
    virtual bool IsListContext() const { return false; }

    CGraph* GetInput() const { return m_pInput; }
    CWnd* GetOwner() const { return m_pOwner; }
    CCommonThread* GetThread() const { return m_pThread; }
    int GetDone() const { return m_iDone; }
    int GetTotal() const { return m_iTotal; }
    int GetResult() const { return m_iResult; }
    bool IsFinished() const { return m_bFinished; }

    void SetResult(int iResult) { m_iResult = iResult; }
    void SetFinished(bool bFinished) { m_bFinished = bFinished; }
    void SetThread(CCommonThread* pThread) { m_pThread = pThread; }

    // A slot other than 0 or 1 is ignored; the previous occupant is not deleted.
    void SetOutput(CGraph* pGraph, int iSlot);
    // Empties the slot, deleting its graph when asked.
    void DeleteOutput(bool bDelete, int iSlot);
    void DeleteOutputs(bool bDelete);
    // A new image in the slot, copied from the source or empty with the default palette; the run
    // counts as unfinished again. Null when the slot is out of range or no image could be made.
    CImageSTM* CreateOutputImage(CImageSTM* pSource, int iSlot);
    // The same copy of the source but of rows x columns, its values left to the caller (the limits
    // are the source's): for outputs of another size, which need none of the source's values.
    // Null also when the matrix cannot be had.
    CImageSTM* CreateOutputImage(CImageSTM* pSource, int iSlot, int rows, int columns);
    // A new graph in slot 0: a copy of the source of its own kind with bCopyAnyKind, else a new
    // curve copied from the source curve, or an empty one without a source; the run counts as
    // unfinished again. Null when nothing could be made or the source is no curve.
    CGraph* CreateOutputCurve(CGraph* pSource, bool bCopyAnyKind);
    // Moves the graph of the slot to *ppOutput, which must hold null, once it has re-read its view
    // settings (an image) or its curve settings (a curve), and answers the result code: 3 for a bad address,
    // a slot out of range or empty, 4 while the run is not finished; nothing moves unless the answer comes
    // from the result field.
    int TakeOutput(CGraph** ppOutput, int iSlot);

    // Done goes to 0 and total to the given number, then "started" goes out.
    void SetTotal(int iTotal, CWnd* pWnd);
    void IncrementProgress(CWnd* pWnd);
    // To the given window, else to the owner, else nowhere; dropped when that window no longer
    // exists. Sent when called on the GUI thread, posted from any other.
    void NotifyStarted(CWnd* pWnd);
    void NotifyProgress(CWnd* pWnd);
    void NotifyFinished(CWnd* pWnd, bool bWithContext);

    // The number that names this context in notifications; unique for the whole run of the
    // program, never 0.
    LPARAM GetHandle() const { return m_handle; }
    // The context a notification names, or null when it has been deleted since (a message can
    // be handled after its run was stopped and released). The pointer stays valid for as long
    // as the context's owner does not delete it; the windows that own contexts do so on their
    // own thread, the one that handles the messages.
    static CGraphProcessContextInterface* FromHandle(LPARAM handle);

protected:
    std::atomic<CCommonThread*> m_pThread;
    CGraph* m_pInput;
    std::atomic<CGraph*> m_pOutputs[OUTPUT_SLOTS];
    std::atomic<int> m_iResult{GRAPH_PROCESS_RESULT_OK};
    std::atomic<bool> m_bFinished{false};
    CWnd* m_pOwner;
    std::atomic<int> m_iDone{0};
    std::atomic<int> m_iTotal{0};

private:
    void Notify(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
    // The new image into the slot; null, with a log line, for no image.
    CImageSTM* PutOutputImage(CImageSTM* pImage, int iSlot, bool bFromSource);

    const HWND m_hOwner;
    const LPARAM m_handle;
};
