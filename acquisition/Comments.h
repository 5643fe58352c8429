#pragma once

#include <atomic>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// To the acquisition comments panel: empty your text box. No parameters.
inline constexpr UINT WM_CLEAR_COMMENTS = 0x8110;

// The comments the user writes for the images being acquired. The panel writes the text on the
// user-interface thread while the DSP thread reads and consumes it at a frame end, so the text is
// kept under a lock.
class CComments
{
public:
    CComments();
    virtual ~CComments();
    CComments(const CComments&) = delete;
    CComments& operator=(const CComments&) = delete;

    CString GetText() const;
    void SetText(const CString& strText);
    // "Keep Comments when saving image": the next image carries the same comments.
    bool IsKept() const { return m_bKeep; }
    void SetKept(bool bKeep) { m_bKeep = bKeep; }
    // Empties the text box of the comments panel when it is open. Any thread: the panel is told by
    // a posted message.
    void ClearDialog() const;
    // The text an image carries; unless the comments are kept, the panel is cleared and the stored
    // text becomes one blank, so that the next image carries " " until the user writes anew.
    CString Consume();

private:
    mutable CRITICAL_SECTION m_lock;
    CString m_strText;
    std::atomic<bool> m_bKeep{false};
};

// What one save of acquired curves writes into every file it makes: the acquisition document's
// comments, consumed once; empty without a document.
CString TakeAcquisitionComments();
