#pragma once

#include <memory>

#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "shell/GraphGroupDocument.h"
#include "shell/ZoltDoc.h"

class CGraphGroup;
class CGraphGroupView;

// The document of a graph-group window: the group it owns and the number a new group takes
// ("Group 3"). A group file is read when the document opens; groups are saved with Save As.
class CGraphGroupDoc : public CZoltDoc, public CGraphGroupDocument
{
    DECLARE_DYNCREATE(CGraphGroupDoc)

public:
    static constexpr const char* CLOSE_QUESTION =
        "This file group has one or more processes applied that will be lost when the group is "
        "closed.\nIf you want to save the processed images, please use to the \"export\" dialog.\nDo "
        "you want to close it anyway?";

    CGraphGroupDoc();
    ~CGraphGroupDoc() override;

    BOOL OnNewDocument() override;
    // A file that is not a group file leaves the group without files, which the application
    // reports.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The group file, written through a temporary file (a failed write keeps the old one and says
    // so); the window is named after it.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Saving a changed group when it closes or the program ends: to its file, or to one chosen
    // in the group's Save As dialog.
    BOOL DoFileSave() override;
    // Asks before a group with processes closes; No keeps it open.
    BOOL VetoClose() override;

    CGraphGroup* GetGroup() const { return m_pGroup.get(); }
    // Takes the group and reads its first graph.
    void SetGroup(CGraphGroup* pGroup);
    int GetNumber() const { return m_iNumber; }
    // "<name> (<n> files)": the path's file name, or "Group <n>" for an empty path.
    void UpdateTitle(const CString& strPath);
    // The browser's Plane and Reverse, when switched on, as the first processes of the chain.
    void ApplyBrowserFilters();
    CGraphGroupView* GetGroupView() const;

    int GetNumberOfGraphs() const override;
    void AddFiles(const CArray<CString>& arrFiles) override;
    void ShowFirstGraph() override;
    void ApplyAutomaticProcesses() override { ApplyBrowserFilters(); }
    void SetTitleFromPath(const CString& strPath) override { UpdateTitle(strPath); }

private:
    std::unique_ptr<CGraphGroup> m_pGroup;
    int m_iNumber = -1;
};
