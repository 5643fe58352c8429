#pragma once

#include <map>
#include <memory>

#include "foundation/ProcessInstance.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CPen;

// The process's cache of pens, one per style, width and colour, made on first request and kept
// until the cache goes with the application. Callers never delete a pen they were given. Any
// thread may ask.
class CPenManager : public CProcessInstance<CPenManager>
{
public:
    CPenManager();
    virtual ~CPenManager();
    CPenManager(const CPenManager&) = delete;
    CPenManager& operator=(const CPenManager&) = delete;

    // The pen of the style, width and colour; null, with a log line, when it cannot be made.
    CPen* GetPen(int iStyle, int iWidth, COLORREF crColor);
    // The cache's key of a pen: style, width and colour in lower-case hexadecimal, "0_1_ff" for
    // a solid red pen of width 1.
    static CString GetPenKey(int iStyle, int iWidth, COLORREF crColor);

private:
    CRITICAL_SECTION m_lock;
    std::map<CString, std::unique_ptr<CPen>> m_mapPens;
};

// The process's pen cache (the first one made); null while there is none.
CPenManager* GetPenManager();
