#include "app/DumpFolderInfo.h"

#include <new>

#include "app/DumpFileInfo.h"

CDumpFolderInfo::~CDumpFolderInfo()
{
    for (CDumpFileInfo* pFile : m_arrFiles)
        delete pFile;
}

void CDumpFolderInfo::AddFile(CDumpFileInfo* pFile)
{
    if (!pFile)
        return;
    try
    {
        m_arrFiles.Add(pFile);
    }
    catch (const std::bad_alloc&)
    {
        delete pFile;
        throw;
    }
}
