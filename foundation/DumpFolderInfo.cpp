#include "foundation/DumpFolderInfo.h"

#include <new>

#include "foundation/DumpFileInfo.h"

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
