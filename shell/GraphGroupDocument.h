#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

// What the application asks of the document of a graph group, which reads its group file when it
// opens. The group kind's document implements it.
class CGraphGroupDocument
{
public:
    virtual ~CGraphGroupDocument() = default;

    virtual int GetNumberOfGraphs() const = 0;
    virtual void AddFiles(const CArray<CString>& arrFiles) = 0;
    // The group's first view shows its first graph.
    virtual void ShowFirstGraph() = 0;
    // The automatic plane and reverse processes of the settings, on the first view.
    virtual void ApplyAutomaticProcesses() = 0;
    // "<name> (<n> files)" for a group file, "Group <n>" for an empty path.
    virtual void SetTitleFromPath(const CString& strPath) = 0;
};
