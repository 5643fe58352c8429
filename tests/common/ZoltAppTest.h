#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/ZoltApp.h"
#include "common/LogLines.h"
#include "common/SourceFolders.h"
#include "common/UniqueName.h"
#include "foundation/Logger.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"

// A test with an application object of its own, and so a fresh log and thread registry.
class ZoltAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pApp = std::make_unique<CZoltApp>();
        ASSERT_EQ(GetZoltApp(), m_pApp.get());
    }
    void TearDown() override { m_pApp.reset(); }

    std::unique_ptr<CZoltApp> m_pApp;
};

// A program folder's Ini folder holding the shipped defaults.
inline void CopyShippedIni(const std::filesystem::path& programFolder)
{
    const std::filesystem::path ini = programFolder / "Ini";
    std::filesystem::create_directories(ini);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ResourcesDir()) / "Ini"))
        std::filesystem::copy_file(entry.path(), ini / entry.path().filename());
}

// Start-up in the program folder without the splash's wait, under names that only the instances
// of this test share.
inline ZoltStartupOptions_t TestStartupOptions(const std::filesystem::path& programFolder,
                                               const CString& strName)
{
    ZoltStartupOptions_t options;
    options.strProgramFolder = programFolder.string().c_str();
    options.dwSplashMinimumMs = 0;
    options.strShellOpenName = UniqueName(strName + "-shell-open");
    options.strShellOpenName.Replace(' ', '-');
    options.strRegistryMutexName = UniqueName(strName + " Registry Lock");
    options.strRegistryName = UniqueName(strName + "Registry");
    options.strOldRegistryName = UniqueName(strName + "RegistryOld");
    // No test probes the machine's serial ports.
    options.bProbeControlUnit = false;
    // Only the tests of the detection screen wait for it.
    options.bHardwareDetectionScreen = false;
    return options;
}
