#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

class CDump;
class CIniFile;

// What a state dump writes besides the log: the tree of the program's objects under one root and
// the texts of its settings files. The application registers itself as the root at start and
// removes it (null) before it ends; a dump without a root holds the log alone.
class CDumpRoot
{
public:
    virtual ~CDumpRoot() = default;

    // Writes every member of the root under the parent node.
    virtual void DumpState(const CString& strParent, CDump* pDump) = 0;
    // The settings files whose texts the dump carries.
    virtual void GetSettingsFilesForDump(CArray<CIniFile*>* pFiles) const = 0;
};

// Null while none is registered. Any thread may ask: a crash dump may be written by a worker.
CDumpRoot* GetDumpRoot();
void SetDumpRoot(CDumpRoot* pRoot);
