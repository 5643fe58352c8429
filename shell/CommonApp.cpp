#include "shell/CommonApp.h"

#include <new>

#include "files/GraphReader.h"
#include "foundation/BrushManager.h"
#include "foundation/Logger.h"

CCommonApp::CCommonApp()
{
    if (AfxGetApp() != this)
        return;
    try
    {
        m_pGraphReader = new CGraphReader;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the format table");
    }
    m_pBrushManager = new (std::nothrow) CBrushManager;
    if (!m_pBrushManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the brush cache");
}

CCommonApp::~CCommonApp()
{
    delete m_pGraphReader.exchange(nullptr);
    delete m_pBrushManager.exchange(nullptr);
}
