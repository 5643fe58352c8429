#include "shell/CommonApp.h"

#include <new>

#include "foundation/BrushManager.h"
#include "foundation/Logger.h"

CCommonApp::CCommonApp()
{
    if (AfxGetApp() != this)
        return;
    m_pBrushManager = new (std::nothrow) CBrushManager;
    if (!m_pBrushManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the brush cache");
}

CCommonApp::~CCommonApp()
{
    delete m_pBrushManager.exchange(nullptr);
}

CCommonApp* GetCommonApp()
{
    return dynamic_cast<CCommonApp*>(AfxGetApp());
}
