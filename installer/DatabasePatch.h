#pragma once

#include <string>
#include <vector>

#include "installer/InstallerTextFile.h"

struct _LibmsiDatabase;
struct _LibmsiQuery;

// The patch tool's run over the installer database of a folder: fresh product, package and
// placeholder component GUIDs, the folder, file, component and feature rows "installer.txt" asks
// for, the file-name properties and the valid mark. The database is committed once, at the end:
// a run that fails writes nothing. Each failure's message goes to the report function.
class CDatabasePatch
{
public:
    using Report_t = void (*)(const std::string& strMessage);
    explicit CDatabasePatch(Report_t pReport) : m_pReport(pReport) {}
    ~CDatabasePatch();
    CDatabasePatch(const CDatabasePatch&) = delete;
    CDatabasePatch& operator=(const CDatabasePatch&) = delete;

    // The whole run over the folder's "Setup.msi"; 0 on success, -1 after a failure.
    int Run(const std::string& strFolder);

    // "{...}": a new random GUID in upper case.
    static std::string NewGuidText();
    // The DefaultDir column of each folder of a list, in list order.
    static std::vector<std::string> DefaultDirs(const std::vector<FolderEntry_t>& arrFolders);
    // The FileName column of the file at iIndex of the whole list.
    static std::string FileNameColumn(const std::vector<FileInstallInfo_t>& arrFiles, size_t iIndex);
    static std::string FolderKey(const std::string& strName) { return "dir_" + strName; }
    static std::string FolderComponentKey(const std::string& strName) { return "C__dir_" + strName; }
    static std::string ParentReference(const std::string& strParent);
    static std::string FileKey(const std::string& strName);

private:
    struct View_t
    {
        _LibmsiQuery* pQuery = nullptr;
        std::string strTable;
    };
    void Message(const std::string& strMessage) const { m_pReport(strMessage); }
    int OpenView(const std::string& strQuery, View_t& view);
    int CloseView(View_t& view);
    int InsertRecord(View_t& view, const std::vector<std::string>& arrTexts);
    // Fetches the view's next record and sets its field (1-based) to the text, through the
    // record's key; fails without a message when the view has no further record.
    int UpdateRecordField(View_t& view, int iField, const std::string& strText);
    int SetFirstPropertyValue(const std::string& strProperty, const std::string& strValue);

    int ChangePackageCode();
    int ChangeComponentGuids();
    int CreateInstallerStructure(const std::string& strFolder);
    int CreateEmptyFolders(const std::vector<FolderEntry_t>& arrFolders);
    int CreateFolders(const std::vector<FolderEntry_t>& arrFolders);
    int AddFiles(const std::vector<FileInstallInfo_t>& arrFiles, const std::string& strFolder);
    int SetCreatedFoldersProperty(const std::vector<FolderEntry_t>& arrEmpty,
                                  const std::vector<FolderEntry_t>& arrOther);

    Report_t m_pReport;
    _LibmsiDatabase* m_pDatabase = nullptr;
};
