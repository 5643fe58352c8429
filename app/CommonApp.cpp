#include "app/CommonApp.h"

#include <new>

#include "files/GraphReader.h"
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
}

CCommonApp::~CCommonApp()
{
    delete m_pGraphReader.exchange(nullptr);
}
