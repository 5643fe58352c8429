#include "foundation/ProgramFolders.h"

#include "platform/win/CriticalSection.h"

namespace
{
CRITICAL_SECTION& FoldersLock()
{
    static CRITICAL_SECTION lock;
    return lock;
}

CString& LithoFolder()
{
    static CString folder;
    return folder;
}

CString& SoundFolder()
{
    static CString folder;
    return folder;
}

CString& DspFolder()
{
    static CString folder;
    return folder;
}

CString Read(const CString& folder)
{
    EnterCriticalSection(&FoldersLock());
    const CString copy = folder;
    LeaveCriticalSection(&FoldersLock());
    return copy;
}

void Write(CString& folder, const CString& value)
{
    EnterCriticalSection(&FoldersLock());
    folder = value;
    LeaveCriticalSection(&FoldersLock());
}
} // namespace

CString GetLithoFolder()
{
    return Read(LithoFolder());
}

void SetLithoFolder(const CString& folder)
{
    Write(LithoFolder(), folder);
}

CString GetSoundFolder()
{
    return Read(SoundFolder());
}

void SetSoundFolder(const CString& folder)
{
    Write(SoundFolder(), folder);
}

CString GetDspFolder()
{
    return Read(DspFolder());
}

void SetDspFolder(const CString& folder)
{
    Write(DspFolder(), folder);
}
