#include <gtest/gtest.h>

#include "acquisition/AcquisitionSettings.h"

namespace
{
TEST(DefaultAcquisitionQuestion, AnswersChangeOnlyTheStoredDefault)
{
    struct
    {
        bool bWizardMode;
        bool bAdvancedDefault;
        bool bAsk;
        bool bYes;
        bool bDoNotAskAgain;
        bool bAsked;
        bool bAdvancedAfter;
        bool bAskAfter;
    } const cases[] = {
        {true, true, true, false, false, true, true, true},
        {true, true, true, false, true, true, true, false},
        {true, true, true, true, false, true, false, true},
        {false, false, true, true, true, true, true, false},
        // The present mode is the default already, or the question is off.
        {false, true, true, true, false, false, true, true},
        {true, false, true, true, false, false, false, true},
        {true, true, false, true, false, false, true, false},
    };
    for (const auto& test : cases)
    {
        CAcquisitionSettings settings;
        settings.m_bAdvancedAcquisitionAsDefault = test.bAdvancedDefault;
        settings.m_bAskDefaultAcquisition = test.bAsk;
        EXPECT_EQ(NeedsDefaultAcquisitionQuestion(settings, test.bWizardMode), test.bAsked);
        ApplyDefaultAcquisitionAnswer(settings, test.bWizardMode, {test.bYes, test.bDoNotAskAgain});
        EXPECT_EQ(settings.m_bAdvancedAcquisitionAsDefault, test.bAdvancedAfter);
        EXPECT_EQ(settings.m_bAskDefaultAcquisition, test.bAskAfter);
    }
}
} // namespace
