#pragma once

#include <memory>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "platform/ui/OffscreenGLContext.h"

// A test that renders 3D scenes off screen with the program's application object; a test that
// makes contexts fail has them made again at its end.
class SceneTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
    }
    void TearDown() override
    {
        COffscreenGLContext::SetFailCreationForTesting(false);
        m_pApp.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<CZoltApp> m_pApp;
};
