#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "foundation/IniFile.h"

namespace
{
constexpr const char* FIRST = "PLL settings (1st)";
constexpr const char* SECOND = "PLL settings (2nd)";

// A main settings file whose "PLL settings (2nd)" holds a digital PLL with P 3 and I 4; the first
// lock-in's section is absent.
class PLLReleaseTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strUser =
            m_folder.WriteFile("User.ini", "[PLL settings (2nd)]\n\n    Analog: No\n    I: 4\n    P: 3\n");
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), "", true, "", false, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }
    void TearDown() override
    {
        SetElectronics(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
        ZoltAppTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};

TEST_F(PLLReleaseTest, EachLockInReadsAndWritesItsOwnSection)
{
    CLockIn first(0);
    CLockIn second(1);
    EXPECT_EQ(first.m_pPLL, nullptr);
    first.Initialize();
    second.Initialize();
    ASSERT_NE(first.m_pPLL, nullptr);
    ASSERT_NE(second.m_pPLL, nullptr);
    EXPECT_EQ(first.m_pPLL->GetSettingsSection(), FIRST);
    EXPECT_EQ(second.m_pPLL->GetSettingsSection(), SECOND);
    // The first keeps the defaults, the second takes its section.
    EXPECT_TRUE(first.m_pPLL->m_bAnalog);
    EXPECT_EQ(first.m_pPLL->m_fP, 20.0f);
    EXPECT_EQ(first.m_pPLL->m_fI, 10.0f);
    EXPECT_FALSE(first.m_pPLL->m_bActive);
    EXPECT_FALSE(second.m_pPLL->m_bAnalog);
    EXPECT_EQ(second.m_pPLL->m_fP, 3.0f);
    EXPECT_EQ(second.m_pPLL->m_fI, 4.0f);
    // Initialising again keeps the PLL and what was changed in it.
    CPLL* pSecond = second.m_pPLL;
    second.m_pPLL->m_fP = 7.5f;
    second.Initialize();
    EXPECT_EQ(second.m_pPLL, pSecond);
    EXPECT_FALSE(m_pIni->HasKey(FIRST, "P"));

    second.DeletePLL();
    EXPECT_EQ(second.m_pPLL, nullptr);
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), 7.5);
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "I"), 4.0);
    EXPECT_EQ(m_pIni->GetString(SECOND, "Analog"), "No");
    EXPECT_FALSE(m_pIni->HasKey(FIRST, "P"));
}

TEST_F(PLLReleaseTest, ASecondReleaseWritesNothing)
{
    auto pLockIn = std::make_unique<CLockIn>(1);
    pLockIn->Initialize();
    pLockIn->DeletePLL();
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), 3.0);
    // Whatever changes the settings afterwards stays: neither the second release nor the
    // lock-in's end writes the PLL again.
    m_pIni->SetNumber(SECOND, "P", 99.0);
    pLockIn->DeletePLL();
    EXPECT_EQ(pLockIn->m_pPLL, nullptr);
    pLockIn.reset();
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), 99.0);
}

TEST_F(PLLReleaseTest, ALockInNeverInitialisedWritesNoPLLSettings)
{
    {
        CLockIn lockIn(0);
        lockIn.DeletePLL();
        EXPECT_EQ(lockIn.m_pPLL, nullptr);
    }
    EXPECT_FALSE(m_pIni->HasKey(FIRST, "Analog"));
    EXPECT_FALSE(m_pIni->HasKey(FIRST, "P"));
    EXPECT_FALSE(m_pIni->HasKey(FIRST, "I"));
}

TEST_F(PLLReleaseTest, TheDocumentReleasesBothPLLsBeforeTheLockInsGo)
{
    auto pUnit = std::make_unique<CElectronics>();
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
    {
        ASSERT_TRUE(pUnit->AddLockIn(i, std::make_unique<CLockIn>(i)));
        pUnit->GetLockIn(i)->Initialize();
    }
    pUnit->GetLockIn(0)->m_pPLL->m_fI = 12.5f;
    SetElectronics(pUnit.get());
    std::make_unique<CDADoc>().reset();
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
        EXPECT_EQ(pUnit->GetLockIn(i)->m_pPLL, nullptr) << i;
    EXPECT_EQ(m_pIni->GetNumber(FIRST, "I"), 12.5);
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), 3.0);

    // The lock-ins, deleted with the control unit, write no PLL settings again.
    m_pIni->SetNumber(FIRST, "I", -1.0);
    m_pIni->SetNumber(SECOND, "P", -2.0);
    SetElectronics(nullptr);
    pUnit.reset();
    EXPECT_EQ(m_pIni->GetNumber(FIRST, "I"), -1.0);
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), -2.0);
}

// The settings file goes before the control unit: what the user set in each unit is written at
// the document's end, once.
TEST_F(PLLReleaseTest, TheDocumentsEndWritesEachUnitsOwnSettingsWithItsPLLs)
{
    auto pUnit = std::make_unique<CElectronics>();
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
    {
        ASSERT_TRUE(pUnit->AddLockIn(i, std::make_unique<CLockIn>(i)));
        pUnit->GetLockIn(i)->Initialize();
    }
    pUnit->GetLockIn(0)->SetAmplP(7.0);
    pUnit->GetLockIn(0)->SetAmplSetPoint(0.25);
    pUnit->GetLockIn(1)->SetAmplI(2.0);
    pUnit->GetLockIn(1)->SetLinearScanPoints(500);
    SetElectronics(pUnit.get());
    std::make_unique<CDADoc>().reset();
    EXPECT_EQ(m_pIni->GetNumber("Dynamic settings", "Amplitude Feedback P"), 7.0);
    EXPECT_EQ(m_pIni->GetNumber("Dynamic settings", "Amplitude Feedback SetPoint"), 0.25);
    EXPECT_EQ(m_pIni->GetNumber("Second Dynamic settings", "Amplitude Feedback I"), 2.0);
    EXPECT_EQ(m_pIni->GetNumber("Second Dynamic settings", "Linear scan Points"), 500.0);

    m_pIni->SetNumber("Dynamic settings", "Amplitude Feedback P", -1.0);
    SetElectronics(nullptr);
    pUnit.reset();
    EXPECT_EQ(m_pIni->GetNumber("Dynamic settings", "Amplitude Feedback P"), -1.0);
}

TEST_F(PLLReleaseTest, WithoutSettingsTheDefaultsHoldAndNothingIsWritten)
{
    SetIniFile(nullptr);
    CLockIn lockIn(1);
    lockIn.Initialize();
    ASSERT_NE(lockIn.m_pPLL, nullptr);
    EXPECT_TRUE(lockIn.m_pPLL->m_bAnalog);
    EXPECT_EQ(lockIn.m_pPLL->m_fP, 20.0f);
    lockIn.DeletePLL();
    EXPECT_EQ(lockIn.m_pPLL, nullptr);
    EXPECT_EQ(m_pIni->GetNumber(SECOND, "P"), 3.0);
}
} // namespace
