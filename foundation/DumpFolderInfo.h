#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

class CDumpFileInfo;

// A named folder of files inside a state dump; it owns its files.
class CDumpFolderInfo
{
public:
    explicit CDumpFolderInfo(const CString& strName) : m_strName(strName) {}
    virtual ~CDumpFolderInfo();
    CDumpFolderInfo(const CDumpFolderInfo&) = delete;
    CDumpFolderInfo& operator=(const CDumpFolderInfo&) = delete;

    // Takes ownership, also when adding fails (the file is then deleted).
    void AddFile(CDumpFileInfo* pFile);

    const CString& GetName() const { return m_strName; }
    int GetFileCount() const { return m_arrFiles.GetSize(); }
    const CDumpFileInfo* GetFile(int index) const { return m_arrFiles[index]; }

private:
    CString m_strName;
    CArray<CDumpFileInfo*> m_arrFiles;
};
