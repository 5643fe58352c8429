#pragma once

#include "data/Graph.h"
#include "platform/win/String.h"

class CProgressInterface;

// What one read asks for and what the matching detector announced. A context belongs to one
// call of the reading entry points and is never shared between threads.
class CGraphReaderContext
{
public:
    // The values of m_iMode.
    static constexpr int MODE_ALL = -1;
    static constexpr int MODE_FIRST = 1;
    static constexpr int MODE_COUNT = 0;

    CGraphReaderContext() = default;
    virtual ~CGraphReaderContext();
    CGraphReaderContext(const CGraphReaderContext&) = delete;
    CGraphReaderContext& operator=(const CGraphReaderContext&) = delete;

    bool IsModeAll() const { return m_iMode == MODE_ALL; }
    bool IsModeFirst() const { return m_iMode == MODE_FIRST; }
    bool IsModeCount() const { return m_iMode == MODE_COUNT; }
    int GetGraphCount() const { return m_nGraphs; }
    void SetGraphCount(int nGraphs) { m_nGraphs = nGraphs; }
    void SetMarkConverted(bool bMarkConverted) { m_bMarkConverted = bMarkConverted; }
    void SetShowProgress(bool bShowProgress) { m_bShowProgress = bShowProgress; }
    void SetKeepTitles(bool bKeepTitles) { m_bKeepTitles = bKeepTitles; }
    void SetExpectedType(int iExpectedType) { m_iExpectedType = iExpectedType; }
    void SetMode(int iMode) { m_iMode = iMode; }
    void SetFileName(const CString& fileName) { m_strFileName = fileName; }
    bool HasProgress() const { return m_bShowProgress && m_pProgress != nullptr; }

    // The status-bar progress of one reader run: created only when progress is shown and at
    // least 3 graphs are announced, with the count as its range.
    void StartProgress(int nCount, const CString& text);
    void StepProgress();
    // The step a reader has reached, beside the bar; nothing without a bar.
    void PostProgressText(const CString& text);
    void EndProgress();

    CString m_strFileName;
    bool m_bKeepTitles = false;
    // An _eGraphFileType value, or a number of the caller's own choosing (the browser passes the
    // position chosen in its file-type list).
    int m_iExpectedType = GRAPH_FILE_TYPE_NONE;
    int m_iMode = MODE_ALL;
    bool m_bMarkConverted = true;
    bool m_bShowProgress = false;
    CProgressInterface* m_pProgress = nullptr;
    int m_nGraphs = 0;
};
