#pragma once

#include <memory>
#include <string>

#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DspTestFixture.h"
#include "dsp/ScriptedLockInBoard.h"
#include "foundation/IniFile.h"

// The networked board with its lock-in firmware, the mailbox, a control unit with both DSP
// lock-ins present (not yet initialised) and a main settings file over the shipped defaults.
class LockInTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strUser = m_folder.WriteFile("User.ini", m_strUserSettings.c_str());
        const std::string strDefaults = ResourcesDir() + "/Ini/DefaultIni.ini";
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        auto pBoard = std::make_unique<CScriptedLockInBoard>();
        m_pLockInBoard = pBoard.get();
        m_pBoard = std::move(pBoard);
        ASSERT_EQ(m_pLockInBoard->Open(), 0);
        SetDsp(m_pLockInBoard);
        InstallMailbox();
        for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
            m_unit.AddLockIn(i, std::make_unique<CLockIn>(i));
        SetElectronics(&m_unit);
    }
    void TearDown() override
    {
        SetElectronics(nullptr);
        RemoveMailbox();
        RemoveBoard();
        SetIniFile(nullptr);
        m_pIni.reset();
        DspTest::TearDown();
    }

    CLockIn& Unit(int i) { return *static_cast<CLockIn*>(m_unit.GetLockIn(i)); }
    // A cantilever resonating at the frequency with the quality factor: the board's all-channel
    // reads give the demodulated signal at the board's frequency as the first unit's X and Y.
    void SetResonatingCantilever(double lfHz, double lfQ)
    {
        m_pLockInBoard->SetResonator({lfHz, lfQ, 1.0});
        m_pLockInBoard->SetChannelModel(
            [](CScriptedLockInBoard& board, float* pfValues)
            {
                double x = 0.0;
                double y = 0.0;
                board.Demodulate(board.GetBoardFrequency(), &x, &y);
                pfValues[14] = static_cast<float>(x);
                pfValues[15] = static_cast<float>(y);
            });
    }
    CScriptedLockInBoard& Board() { return *m_pLockInBoard; }

    // The user file's content, set by a derived fixture before SetUp.
    std::string m_strUserSettings;
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CScriptedLockInBoard* m_pLockInBoard = nullptr;
    CElectronics m_unit;
};
