#pragma once

#include <atomic>

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDumpFile;
class CIniFile;

// Icons of the tree's nodes (in "icons.png").
inline constexpr int DUMP_ICON_GROUP = 2;
inline constexpr int DUMP_ICON_VALUE = 3;
inline constexpr int DUMP_ICON_OBJECT = 4;
inline constexpr int DUMP_ICON_ARRAY = 5;
inline constexpr int DUMP_ICON_GROWABLE_ARRAY = 7;
// Colours of null pointers and of members that could not be written.
inline constexpr COLORREF DUMP_COLOR_NULL = 0xFF4600;
inline constexpr COLORREF DUMP_COLOR_INACCESSIBLE = 0x2828FC;
// A dump may run while the thread that holds a lock has crashed: it waits this long at most.
inline constexpr DWORD DUMP_LOCK_TIMEOUT_MS = 2000;
// Parent of the application's members.
inline constexpr char DUMP_ROOT_NODE[] = "tree";
inline constexpr char DUMP_FILE_EXTENSION[] = ".dump";
// The marker of a dump whose offer is not answered yet: the dump's name with this extension.
inline constexpr char DUMP_MARKER_EXTENSION[] = ".dump0";

// The state-dump writer: a diagnostic snapshot of the program in one file of the dump folder,
// holding a tree of every object's members as JavaScript node lines, the log lines and the
// settings texts. Made on the stack for one dump; the node writers only add lines while the dump
// is being written.
//
// A class that can be dumped writes its members in declaration order, each as the next node under
// its parent with one counter from 1, each member inside WriteMember, so that a member that
// cannot be written becomes an "Inaccessible" node and the dump goes on.
class CDump
{
public:
    CDump() = default;
    virtual ~CDump() = default;
    CDump(const CDump&) = delete;
    CDump& operator=(const CDump&) = delete;

    // Writes a dump named by the time into the dump folder and returns its path, also when it
    // could not be written. A name in use (a dump or a marker of the same second) takes the next
    // second's number instead, so that no dump replaces another.
    CString WriteDumpFile(bool bWithPrefix, const CString& strPrefix);
    // The application's tree, the log and the settings texts into the path.
    BOOL WriteTree(const CString& strPath);
    // The same into the container, without writing it.
    void CollectTree(CDumpFile* pDumpFile);
    // The container the node writers add to (not owned); null drops their lines.
    void SetDumpFile(CDumpFile* pDumpFile) { m_pDumpFile = pDumpFile; }

    // "folder/prefix_seconds.dump" with a prefix, "folder/seconds.dump" without.
    static CString BuildDumpFileName(const CString& strFolder, bool bWithPrefix, const CString& strPrefix,
                                     int iSeconds);
    // "folder/name.dump" -> "folder/name.dump0".
    static CString GetMarkerPath(const CString& strDumpPath);
    // The folder of the dumps, their markers and the dump trigger; the user's private state folder
    // (CreatePrivateStateFolder), which a logout or a restart of the machine leaves, until the
    // application sets another.
    static void SetDumpFolder(const CString& strFolder);
    static CString GetDumpFolder();

    // Appends a finished line; dropped outside a dump.
    void WriteLine(const CString& line);
    void WriteNode(const CString& strParent, int iIndex, const CString& strLabel, const CString& strValue,
                   CString* pstrNewId, COLORREF color, int iIcon);
    // TRUE when the pointer is not null, so that the caller descends into the object.
    BOOL DumpPointer(const CString& strParent, int iIndex, const CString& strLabel, const void* pPointer,
                     CString* pstrNewId, BOOL bShowValue, int iIcon, COLORREF color);
    void DumpGroup(const CString& strParent, int iIndex, const CString& strLabel, CString* pstrNewId);
    void DumpInt(const CString& strParent, int iIndex, const CString& strLabel, int iValue);
    void DumpDouble(const CString& strParent, int iIndex, const CString& strLabel, double lfValue);
    void DumpFloat(const CString& strParent, int iIndex, const CString& strLabel, float fValue);
    void DumpBool(const CString& strParent, int iIndex, const CString& strLabel, bool bValue);
    void DumpBOOL(const CString& strParent, int iIndex, const CString& strLabel, BOOL bValue);
    void DumpHandle(const CString& strParent, int iIndex, const CString& strLabel, UINT_PTR value);
    void DumpDoublePair(const CString& strParent, int iIndex, const CString& strLabel, double lfFirst,
                        double lfSecond);
    void DumpIntPair(const CString& strParent, int iIndex, const CString& strLabel, int iFirst, int iSecond);
    void DumpThreadAction(const CString& strParent, int iIndex, const CString& strLabel,
                          unsigned int uAction);
    void DumpDspAction(const CString& strParent, int iIndex, const CString& strLabel, int iAction);
    void DumpMilliseconds(const CString& strParent, int iIndex, const CString& strLabel, int iMilliseconds);
    // Never throws: the last resort of a member that cannot be written.
    void DumpInaccessible(const CString& strParent, int iIndex, const char* pszLabel);
    // The text with every backslash doubled.
    void DumpString(const CString& strParent, int iIndex, const CString& strLabel, const CString& strValue);

    // Runs write, which writes the member's nodes with iIndex++; when it throws, the member is
    // written as inaccessible with the next index and the dump goes on.
    template <class Write>
    void WriteMember(const CString& strParent, int& iIndex, const char* pszName, Write write)
    {
        try
        {
            write();
        }
        catch (...)
        {
            DumpInaccessible(strParent, iIndex++, pszName);
        }
    }
    // A pointer to an object with a dump of its own, labelled "name (class)": the node, then the
    // object's members under it.
    template <class T>
    void DumpObject(const CString& strParent, int& iIndex, const CString& strName, const char* pszClassName,
                    T* pObject)
    {
        CString label;
        label.Format("%s (%s)", strName.GetString(), pszClassName);
        CString id;
        if (DumpPointer(strParent, iIndex++, label, pObject, &id, TRUE, DUMP_ICON_OBJECT,
                        pObject ? 0 : DUMP_COLOR_NULL))
            pObject->Dump(this, id);
    }
    // An array of pointers: its node "name [ size: n ]" with the value pArray (null in blue), then
    // one pointer node per element, element(i) giving element i. A fault in an element costs that
    // element, a fault in the array's own node the rest of the array.
    template <class Element>
    void DumpPointerArray(const CString& strParent, int& iIndex, const char* pszName, const void* pArray,
                          int iSize, int iIcon, Element element)
    {
        int iElement = 0;
        CString strElement;
        const auto ElementLabel = [&]
        {
            strElement.Format("%s[%d]", pszName, iElement);
            return strElement.GetString();
        };
        try
        {
            CString label;
            label.Format("%s [ size: %d ]", pszName, iSize);
            CString id;
            DumpPointer(strParent, iIndex++, label, pArray, &id, TRUE, iIcon, pArray ? 0 : DUMP_COLOR_NULL);
            for (; iElement < iSize; ++iElement)
                WriteMember(id, iIndex, ElementLabel(),
                            [&] { DumpPointerValue(id, iIndex++, strElement, element(iElement)); });
        }
        catch (...)
        {
            DumpInaccessible(strParent, iIndex++, ElementLabel());
        }
    }
    // Any other pointer member: its value, as a leaf.
    void DumpPointerValue(const CString& strParent, int iIndex, const CString& strLabel,
                          const void* pPointer);

    // Adds the folder "Ini": one file per settings object of the application.
    void CollectIniFiles();
    // Adds a folder of the settings files' texts under their user file names; a file without a
    // name or text is left out.
    void AddSettingsFolder(const CString& strName, const CArray<CIniFile*>& files);

private:
    CDumpFile* m_pDumpFile = nullptr;
};
