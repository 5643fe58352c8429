#pragma once

#include <memory>
#include <unordered_map>

#include "foundation/ProcessInstance.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Types.h"

class CBrush;

// The process's cache of solid brushes, one per colour, made on first request and kept until the
// cache goes with the application. Callers never delete a brush they were given. Any thread may
// ask: drawing code runs on workers too.
class CBrushManager : public CProcessInstance<CBrushManager>
{
public:
    CBrushManager();
    virtual ~CBrushManager();
    CBrushManager(const CBrushManager&) = delete;
    CBrushManager& operator=(const CBrushManager&) = delete;

    // The brush of the colour; null, with a log line, when it cannot be made.
    CBrush* GetBrush(COLORREF crColor);

private:
    CRITICAL_SECTION m_lock;
    std::unordered_map<COLORREF, std::unique_ptr<CBrush>> m_mapBrushes;
};

// The process's brush cache (the first one made); null while there is none.
CBrushManager* GetBrushManager();
