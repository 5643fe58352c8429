#include "foundation/FileDigest.h"

#include "platform/win/File.h"
#include "platform/win/LastError.h"
#include "platform/win/Md5.h"

bool HashFileMD5(const CString& path, CString* digest)
{
    if (!digest)
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::osSequentialScan))
        return false;
    CMd5 md5;
    char block[1024];
    for (;;)
    {
        const UINT read = file.Read(block, sizeof block);
        if (read > 0)
            md5.Update(block, read);
        if (read < sizeof block)
        {
            if (GetLastError() != 0)
                return false;
            break;
        }
    }
    BYTE value[CMd5::DIGEST_SIZE];
    md5.Final(value);
    CString text;
    for (const BYTE byte : value)
        text.AppendFormat("%02X", byte);
    *digest = text;
    return true;
}
