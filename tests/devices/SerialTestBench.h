#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/DeviceTreeFixture.h"
#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "devices/ControlUnitSimulator.h"
#include "devices/SerialPortManager.h"
#include "foundation/IniFile.h"
#include "foundation/ProgressInterface.h"
#include "platform/win/CommPorts.h"
#include "platform/win/Time.h"

// A progress bar as the serial layer makes and steps it.
struct SerialTestBar_t
{
    std::string strTitle;
    int iUpperLimit;
    int iSteps;
};

// The serial layer of a test: a main settings file whose "Serial Ports" map COM numbers to the
// slaves of simulators (COM1 and COM2 disabled until mapped, so no scan reaches a real port), the
// port manager registered, no adapters by name, and pauses of 200 ms or more skipped (every
// pause while the simulator given to SkipPausesWhileOff is switched off too), and progress bars
// counted in Bars(). Reply waits and the pieces' gaps stay real.
class SerialTestBench : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string user = m_folder.WriteFile("User.ini", "");
        m_folder.WriteFile("Default.ini", "");
        m_pIni = std::make_unique<CIniFile>(user.c_str(), "Default.ini", true, "", true,
                                            m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        MapPort(1, "");
        MapPort(2, "");
        m_pManager = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pManager.get());
        s_pPoweredUnit.store(nullptr);
        TakePauses();
        SetSleepHook(&ShortSleep);
        Bars().clear();
        SetProgressMaker(&MakeCountedProgress);
    }
    void TearDown() override
    {
        SetProgressMaker(nullptr);
        SetSleepHook(nullptr);
        s_pPoweredUnit.store(nullptr);
        SetSerialPortManager(nullptr);
        m_pManager.reset();
        SetIniFile(nullptr);
        m_pIni.reset();
        ProcessLogTest::TearDown();
    }

    // Maps COMn to the path; an empty path disables the number.
    void MapPort(int iPort, const std::string& path)
    {
        m_pIni->SetString("Serial Ports", ("COM" + std::to_string(iPort)).c_str(), path.c_str());
    }
    // A simulator at the speed on COMn.
    CControlUnitSimulator& AddUnit(int iPort, int iBaudRate = 57600)
    {
        m_units.push_back(std::make_unique<CControlUnitSimulator>(iBaudRate));
        EXPECT_TRUE(m_units.back()->IsReady());
        MapPort(iPort, m_units.back()->GetSlavePath());
        return *m_units.back();
    }
    static void SkipPausesWhileOff(CControlUnitSimulator* pUnit) { s_pPoweredUnit.store(pUnit); }
    // The pauses asked for since the last call, skipped or not.
    static std::vector<DWORD> TakePauses()
    {
        std::lock_guard<std::mutex> lock(PausesLock());
        std::vector<DWORD> pauses;
        pauses.swap(Pauses());
        return pauses;
    }

    static std::vector<SerialTestBar_t>& Bars()
    {
        static std::vector<SerialTestBar_t> bars;
        return bars;
    }

    static constexpr DWORD SKIPPED_PAUSE_MS = 200;

    CTemporaryFolder m_folder;
    // No adapters by name unless a test adds them.
    CDeviceTreeFixture m_deviceTree;
    std::unique_ptr<CIniFile> m_pIni;
    std::unique_ptr<CSerialPortManager> m_pManager;
    std::vector<std::unique_ptr<CControlUnitSimulator>> m_units;

private:
    class CCountedProgress : public CProgressInterface
    {
    public:
        explicit CCountedProgress(size_t index) : m_index(index) {}
        void StepIt(bool) override { ++Bars()[m_index].iSteps; }
        void SetPos(int, bool) override {}
        void SetRange(int, bool) override {}
        void PostText(const CString&) override {}

    private:
        size_t m_index;
    };
    static CProgressInterface* MakeCountedProgress(const CString& title, int iUpperLimit)
    {
        Bars().push_back({title.GetString(), iUpperLimit, 0});
        return new CCountedProgress(Bars().size() - 1);
    }
    static std::mutex& PausesLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<DWORD>& Pauses()
    {
        static std::vector<DWORD> pauses;
        return pauses;
    }
    static void ShortSleep(DWORD milliseconds)
    {
        {
            std::lock_guard<std::mutex> lock(PausesLock());
            Pauses().push_back(milliseconds);
        }
        const CControlUnitSimulator* pUnit = s_pPoweredUnit.load();
        if (milliseconds >= SKIPPED_PAUSE_MS || (pUnit && !pUnit->IsPoweredOn()))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    static inline std::atomic<CControlUnitSimulator*> s_pPoweredUnit{nullptr};
};
