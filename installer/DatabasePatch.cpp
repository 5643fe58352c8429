#include "installer/DatabasePatch.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <utility>

#include <libmsi.h>

#include "installer/InstallerNames.h"

namespace
{
// The columns the tool writes, in record order; true for an integer column.
const std::map<std::string, std::vector<std::pair<const char*, bool>>>& InsertedColumns()
{
    static const std::map<std::string, std::vector<std::pair<const char*, bool>>> columns = {
        {"Property", {{"Property", false}, {"Value", false}}},
        {"Component",
         {{"Component", false},
          {"ComponentId", false},
          {"Directory_", false},
          {"Attributes", true},
          {"Condition", false},
          {"KeyPath", false}}},
        {"Directory", {{"Directory", false}, {"Directory_Parent", false}, {"DefaultDir", false}}},
        {"CreateFolder", {{"Directory_", false}, {"Component_", false}}},
        {"FeatureComponents", {{"Feature_", false}, {"Component_", false}}},
        {"File",
         {{"File", false},
          {"Component_", false},
          {"FileName", false},
          {"FileSize", true},
          {"Version", false},
          {"Language", false},
          {"Attributes", true},
          {"Sequence", true}}},
    };
    return columns;
}

std::string Upper(std::string strText)
{
    for (char& c : strText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strText;
}

// 1 plus the entries before iIndex whose first six characters are those of the name.
template <class Entries, class NameOf> int RunningNumber(const Entries& entries, size_t iIndex, NameOf nameOf)
{
    const std::string strStart = nameOf(entries[iIndex]).substr(0, 6);
    int iNumber = 1;
    for (size_t i = 0; i < iIndex; ++i)
        iNumber += nameOf(entries[i]).substr(0, 6) == strStart;
    return iNumber;
}

std::string JoinNames(const std::vector<std::string>& arrNames)
{
    std::string strJoined;
    for (const std::string& strName : arrNames)
        strJoined += strName + ":";
    while (!strJoined.empty() && strJoined.back() == ':')
        strJoined.pop_back();
    return strJoined;
}

struct ErrorGuard_t
{
    GError* pError = nullptr;
    ~ErrorGuard_t()
    {
        if (pError)
            g_error_free(pError);
    }
    GError** operator&() { return &pError; }
};
} // namespace

CDatabasePatch::~CDatabasePatch()
{
    if (m_pDatabase)
        g_object_unref(m_pDatabase);
}

std::string CDatabasePatch::NewGuidText()
{
    static std::mt19937_64 generator{std::random_device{}()};
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8)
    {
        const uint64_t uRandom = generator();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<unsigned char>(uRandom >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char szGuid[40];
    std::snprintf(szGuid, sizeof szGuid,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return szGuid;
}

std::vector<std::string> CDatabasePatch::DefaultDirs(const std::vector<FolderEntry_t>& arrFolders)
{
    std::vector<std::string> arrDirs;
    for (size_t i = 0; i < arrFolders.size(); ++i)
    {
        const std::string& strName = arrFolders[i].first;
        if (strName.size() <= 8)
            arrDirs.push_back(Upper(strName) + "|" + strName);
        else
        {
            const int iNumber =
                RunningNumber(arrFolders, i, [](const FolderEntry_t& entry) { return entry.first; });
            arrDirs.push_back(Upper(strName.substr(0, 6)) + "~" + std::to_string(iNumber) + "|" + strName);
        }
    }
    return arrDirs;
}

std::string CDatabasePatch::FileNameColumn(const std::vector<FileInstallInfo_t>& arrFiles, size_t iIndex)
{
    const std::string& strName = arrFiles[iIndex].strName;
    const size_t iDot = strName.rfind('.');
    const std::string strExtension = iDot == std::string::npos ? strName : strName.substr(iDot);
    const std::string strBase = iDot == std::string::npos ? std::string() : strName.substr(0, iDot);
    if (strBase.size() <= 8)
        return Upper(strBase) + Upper(strExtension.substr(0, 4)) + "|" + strName;
    const int iNumber =
        RunningNumber(arrFiles, iIndex, [](const FileInstallInfo_t& file) { return file.strName; });
    return Upper(strName.substr(0, 6)) + "~" + std::to_string(iNumber) + Upper(strExtension.substr(0, 4)) +
           "|" + strName;
}

std::string CDatabasePatch::ParentReference(const std::string& strParent)
{
    return strParent == "TARGETDIR" ? strParent : FolderKey(strParent);
}

std::string CDatabasePatch::FileKey(const std::string& strName)
{
    std::string strKey = "file_";
    for (char c : strName)
        if (c == '.')
            strKey += '_';
        else if (c != '&')
            strKey += c;
    return strKey;
}

int CDatabasePatch::OpenView(const std::string& strQuery, View_t& view)
{
    ErrorGuard_t error;
    view.pQuery = libmsi_query_new(m_pDatabase, strQuery.c_str(), &error);
    if (!view.pQuery)
    {
        Message("Error: Can't get a view to modify installer database");
        return -1;
    }
    const size_t iFrom = strQuery.find("FROM ");
    std::string strTable = iFrom == std::string::npos ? std::string() : strQuery.substr(iFrom + 5);
    view.strTable = strTable.substr(0, strTable.find(' '));
    if (!libmsi_query_execute(view.pQuery, nullptr, &error))
    {
        Message("Error: Can't prepare view to modify installer database");
        return -1;
    }
    return 0;
}

int CDatabasePatch::CloseView(View_t& view)
{
    ErrorGuard_t error;
    const bool bClosed = view.pQuery && libmsi_query_close(view.pQuery, &error);
    if (view.pQuery)
        g_object_unref(view.pQuery);
    view.pQuery = nullptr;
    if (!bClosed)
    {
        Message("Error: Can't close view");
        return -1;
    }
    return 0;
}

int CDatabasePatch::InsertRecord(View_t& view, const std::vector<std::string>& arrTexts)
{
    const auto found = InsertedColumns().find(view.strTable);
    if (found == InsertedColumns().end() || found->second.size() != arrTexts.size())
    {
        Message("Error: Can't create new record");
        return -1;
    }
    std::string strColumns;
    std::string strMarks;
    LibmsiRecord* pRecord = libmsi_record_new(static_cast<guint>(arrTexts.size()));
    if (!pRecord)
    {
        Message("Error: Can't create new record");
        return -1;
    }
    for (size_t i = 0; i < arrTexts.size(); ++i)
    {
        const auto& [pszColumn, bInteger] = found->second[i];
        strColumns += std::string(i ? ", `" : "`") + pszColumn + "`";
        strMarks += i ? ", ?" : "?";
        const guint uField = static_cast<guint>(i + 1);
        bool bSet = true;
        if (arrTexts[i].empty())
            continue;
        if (bInteger)
        {
            char* pEnd = nullptr;
            const long long llValue = std::strtoll(arrTexts[i].c_str(), &pEnd, 10);
            bSet = *pEnd == 0 && llValue >= INT_MIN && llValue <= INT_MAX &&
                   libmsi_record_set_int(pRecord, uField, static_cast<gint>(llValue));
        }
        else
            bSet = libmsi_record_set_string(pRecord, uField, arrTexts[i].c_str());
        if (!bSet)
        {
            g_object_unref(pRecord);
            Message("Error: Can't set new record value");
            return -1;
        }
    }
    const std::string strInsert =
        "INSERT INTO `" + view.strTable + "` (" + strColumns + ") VALUES (" + strMarks + ")";
    ErrorGuard_t error;
    LibmsiQuery* pInsert = libmsi_query_new(m_pDatabase, strInsert.c_str(), &error);
    const bool bInserted = pInsert && libmsi_query_execute(pInsert, pRecord, &error);
    if (pInsert)
    {
        libmsi_query_close(pInsert, nullptr);
        g_object_unref(pInsert);
    }
    g_object_unref(pRecord);
    if (!bInserted)
    {
        Message("Error: Can't save new record");
        return -1;
    }
    return 0;
}

int CDatabasePatch::UpdateRecordField(View_t& view, int iField, const std::string& strText)
{
    ErrorGuard_t error;
    LibmsiRecord* pRecord = libmsi_query_fetch(view.pQuery, &error);
    if (!pRecord)
    {
        if (error.pError != nullptr)
            Message("Error: Can't get access to view record");
        return -1;
    }
    gchar* pszKey = libmsi_record_get_string(pRecord, 1);
    g_object_unref(pRecord);
    LibmsiRecord* pNames = libmsi_query_get_column_info(view.pQuery, LIBMSI_COL_INFO_NAMES, nullptr);
    gchar* pszKeyColumn = pNames ? libmsi_record_get_string(pNames, 1) : nullptr;
    gchar* pszColumn = pNames ? libmsi_record_get_string(pNames, static_cast<guint>(iField)) : nullptr;
    if (pNames)
        g_object_unref(pNames);
    bool bUpdated = false;
    if (!pszKey || !pszKeyColumn || !pszColumn || !*pszColumn)
        Message("Error: Can't change record value");
    else
    {
        const std::string strUpdate =
            "UPDATE `" + view.strTable + "` SET `" + pszColumn + "` = ? WHERE `" + pszKeyColumn + "` = ?";
        LibmsiRecord* pValues = libmsi_record_new(2);
        libmsi_record_set_string(pValues, 1, strText.c_str());
        libmsi_record_set_string(pValues, 2, pszKey);
        LibmsiQuery* pUpdate = libmsi_query_new(m_pDatabase, strUpdate.c_str(), nullptr);
        bUpdated = pUpdate && libmsi_query_execute(pUpdate, pValues, nullptr);
        if (pUpdate)
        {
            libmsi_query_close(pUpdate, nullptr);
            g_object_unref(pUpdate);
        }
        g_object_unref(pValues);
        if (!bUpdated)
            Message("Error: Can't update modified record");
    }
    g_free(pszKey);
    g_free(pszKeyColumn);
    g_free(pszColumn);
    return bUpdated ? 0 : -1;
}

int CDatabasePatch::SetFirstPropertyValue(const std::string& strProperty, const std::string& strValue)
{
    View_t view;
    if (OpenView("SELECT * FROM Property WHERE Property='" + strProperty + "'", view) != 0)
    {
        if (view.pQuery)
            g_object_unref(view.pQuery);
        return -1;
    }
    if (UpdateRecordField(view, 2, strValue) != 0)
    {
        g_object_unref(view.pQuery);
        return -1;
    }
    return CloseView(view);
}

int CDatabasePatch::ChangePackageCode()
{
    ErrorGuard_t error;
    LibmsiSummaryInfo* pSummary = libmsi_summary_info_new(m_pDatabase, 1, &error);
    if (!pSummary)
    {
        Message("Error: Can't get a handle to the Summary Information");
        return -1;
    }
    int iResult = 0;
    if (!libmsi_summary_info_set_string(pSummary, LIBMSI_PROPERTY_UUID, NewGuidText().c_str(), &error))
    {
        Message("Error: Can't change PackageCode value");
        iResult = -1;
    }
    else if (!libmsi_summary_info_persist(pSummary, &error))
    {
        Message("Error: Can't save PackageCode new value");
        iResult = -1;
    }
    g_object_unref(pSummary);
    return iResult;
}

int CDatabasePatch::ChangeComponentGuids()
{
    // The placeholders are all found first: each update takes its row out of the selection.
    View_t view;
    if (OpenView("SELECT * FROM Component WHERE ComponentId='-'", view) != 0)
    {
        if (view.pQuery)
            g_object_unref(view.pQuery);
        return -1;
    }
    std::vector<std::string> arrKeys;
    for (;;)
    {
        ErrorGuard_t error;
        LibmsiRecord* pRecord = libmsi_query_fetch(view.pQuery, &error);
        if (!pRecord)
        {
            if (error.pError != nullptr)
            {
                Message("Error: Can't get access to view record");
                g_object_unref(view.pQuery);
                return -1;
            }
            break;
        }
        gchar* pszKey = libmsi_record_get_string(pRecord, 1);
        arrKeys.emplace_back(pszKey ? pszKey : "");
        g_free(pszKey);
        g_object_unref(pRecord);
    }
    if (CloseView(view) != 0)
        return -1;
    for (const std::string& strKey : arrKeys)
    {
        View_t row;
        if (OpenView("SELECT * FROM Component WHERE Component='" + strKey + "'", row) != 0 ||
            UpdateRecordField(row, 2, NewGuidText()) != 0)
        {
            if (row.pQuery)
                g_object_unref(row.pQuery);
            return -1;
        }
        if (CloseView(row) != 0)
            return -1;
    }
    return 0;
}

int CDatabasePatch::CreateEmptyFolders(const std::vector<FolderEntry_t>& arrFolders)
{
    View_t views[4];
    const char* queries[4] = {"SELECT * FROM CreateFolder", "SELECT * FROM Directory",
                              "SELECT * FROM Component", "SELECT * FROM FeatureComponents"};
    int iResult = 0;
    for (int i = 0; i < 4 && iResult == 0; ++i)
        iResult = OpenView(queries[i], views[i]);
    const std::vector<std::string> arrDirs = DefaultDirs(arrFolders);
    for (size_t i = 0; i < arrFolders.size() && iResult == 0; ++i)
    {
        const auto& [strName, strParent] = arrFolders[i];
        if (InsertRecord(views[0], {FolderKey(strName), FolderComponentKey(strName)}) != 0 ||
            InsertRecord(views[1], {FolderKey(strName), ParentReference(strParent), arrDirs[i]}) != 0 ||
            InsertRecord(views[2], {FolderComponentKey(strName), NewGuidText(), ParentReference(strParent),
                                    "0", "", ""}) != 0 ||
            InsertRecord(views[3], {"ZoltDefault", FolderComponentKey(strName)}) != 0)
            iResult = -1;
    }
    for (View_t& view : views)
        if (view.pQuery && CloseView(view) != 0)
            iResult = -1;
    return iResult;
}

int CDatabasePatch::CreateFolders(const std::vector<FolderEntry_t>& arrFolders)
{
    View_t view;
    int iResult = OpenView("SELECT * FROM Directory", view);
    const std::vector<std::string> arrDirs = DefaultDirs(arrFolders);
    for (size_t i = 0; i < arrFolders.size() && iResult == 0; ++i)
        iResult = InsertRecord(
            view, {FolderKey(arrFolders[i].first), ParentReference(arrFolders[i].second), arrDirs[i]});
    if (view.pQuery && CloseView(view) != 0)
        iResult = -1;
    return iResult;
}

int CDatabasePatch::AddFiles(const std::vector<FileInstallInfo_t>& arrFiles, const std::string& strFolder)
{
    View_t views[4];
    const char* queries[4] = {"SELECT * FROM File", "SELECT * FROM Component",
                              "SELECT * FROM FeatureComponents", "SELECT * FROM Property"};
    int iResult = 0;
    for (int i = 0; i < 4 && iResult == 0; ++i)
        iResult = OpenView(queries[i], views[i]);
    std::vector<std::string> arrLists[3];
    for (const FileInstallInfo_t& file : arrFiles)
        if (file.iInstallMode >= 0 && file.iInstallMode <= 2)
            arrLists[file.iInstallMode].push_back(file.strPath);
    const char* names[3] = {installer::FILE_NAMES_IGNORE, installer::FILE_NAMES_UPDATE,
                            installer::FILE_NAMES_ADD};
    for (int i = 0; i < 3 && iResult == 0; ++i)
    {
        const std::string strList = JoinNames(arrLists[i]);
        if (!strList.empty())
            iResult = InsertRecord(views[3], {names[i], strList});
    }
    for (size_t i = 0; i < arrFiles.size() && iResult == 0; ++i)
    {
        const FileInstallInfo_t& file = arrFiles[i];
        if (file.iInstallMode != -1)
            continue;
        const std::string strPath = CInstallerTextFile::LocalPath(file.strPath, strFolder);
        struct stat status
        {
        };
        if (stat(strPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        {
            Message("Error: Can't find file " + strPath);
            iResult = -1;
            break;
        }
        const std::string strKey = FileKey(file.strName);
        const std::string strComponent = "C__" + strKey;
        if (InsertRecord(views[0], {strKey, strComponent, FileNameColumn(arrFiles, i),
                                    std::to_string(static_cast<long long>(status.st_size)),
                                    "65535.65535.65535.65535", "", "512", "1"}) != 0 ||
            InsertRecord(views[1], {strComponent, NewGuidText(), ParentReference(file.strParent), "0", "",
                                    strKey}) != 0 ||
            InsertRecord(views[2], {"ZoltDefault", strComponent}) != 0)
            iResult = -1;
    }
    for (View_t& view : views)
        if (view.pQuery && CloseView(view) != 0)
            iResult = -1;
    return iResult;
}

int CDatabasePatch::SetCreatedFoldersProperty(const std::vector<FolderEntry_t>& arrEmpty,
                                              const std::vector<FolderEntry_t>& arrOther)
{
    std::vector<std::string> arrNames;
    for (const auto* pList : {&arrEmpty, &arrOther})
        for (const FolderEntry_t& entry : *pList)
            arrNames.push_back(entry.first);
    // Without folders there is no row: the Value column holds no empty text.
    if (arrNames.empty())
        return 0;
    View_t view;
    int iResult = OpenView("SELECT * FROM Property", view);
    if (iResult == 0)
        iResult = InsertRecord(view, {"CreatedFolders", JoinNames(arrNames)});
    if (view.pQuery && CloseView(view) != 0)
        iResult = -1;
    return iResult;
}

int CDatabasePatch::CreateInstallerStructure(const std::string& strFolder)
{
    CInstallerTextFile text;
    if (text.Read(strFolder) != 0)
        return -1;
    if (SetFirstPropertyValue("SHORTCUT", text.GetShortcut()) != 0 ||
        CreateEmptyFolders(text.GetEmptyDirs()) != 0 || CreateFolders(text.GetNonEmptyDirs()) != 0 ||
        AddFiles(text.GetFiles(), strFolder) != 0 ||
        SetCreatedFoldersProperty(text.GetEmptyDirs(), text.GetNonEmptyDirs()) != 0)
        return -1;
    return 0;
}

int CDatabasePatch::Run(const std::string& strFolder)
{
    const std::string strDatabase = strFolder + "/" + installer::DATABASE_NAME;
    {
        ErrorGuard_t error;
        m_pDatabase = libmsi_database_new(strDatabase.c_str(), LIBMSI_DB_FLAGS_TRANSACT, nullptr, &error);
    }
    if (!m_pDatabase)
    {
        Message("Error: Can't open installer database");
        return -1;
    }
    if (SetFirstPropertyValue("ProductCode", NewGuidText()) != 0)
    {
        Message("Error: Can't change product code");
        return -1;
    }
    if (ChangePackageCode() != 0)
    {
        Message("Error: Can't change package code");
        return -1;
    }
    if (ChangeComponentGuids() != 0)
    {
        Message("Error: Can't change components GUIDs");
        return -1;
    }
    if (CreateInstallerStructure(strFolder) != 0)
    {
        Message("Error: Can't create installer structure");
        return -1;
    }
    if (SetFirstPropertyValue("ValidInstallation", "Yes") != 0)
    {
        Message("Error: Can't validate installation");
        return -1;
    }
    ErrorGuard_t error;
    if (!libmsi_database_commit(m_pDatabase, &error))
    {
        Message("Error: Can't save database changes");
        return -1;
    }
    g_object_unref(m_pDatabase);
    m_pDatabase = nullptr;
    return 0;
}
