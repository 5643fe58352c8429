#pragma once

#include <gtest/gtest.h>

#include <string>

#include "remote/LoopbackClient.h"
#include "tour/TourTest.h"

// A tour in which another program drives the acquisition through the remote-control servers,
// switched on from their bar as the user does.
class RemoteTour : public TourTest
{
protected:
    // View/Remote Control Settings, free ports typed into the bar, commands and notifications
    // enabled, and the client connected to both.
    ::testing::AssertionResult SwitchOnServers();
    // The answer to the tagged line, skipping the notices that come between.
    std::string Ask(const std::string& strTag, const std::string& strLine);
    // Asked as a command of the tour, so that the boxes and dialogs it opens meet what the test
    // expects.
    std::string AskAsCommand(const std::string& strTag, const std::string& strLine);

    CLoopbackClient m_commands;
    CLoopbackClient m_notifications;
};
