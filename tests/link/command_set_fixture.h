// command_set_fixture.h: the fixture of the command-method tests — a row
// runs one method of the communication manager against the emulated
// processor (answering from its state, or with a scripted reply) and
// checks the frame that went out, the method's result and its outs.
#pragma once

#include "link/CommunicateManager.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace linktest {

// The method's result followed by its out-parameters.
using Outcome = std::vector<int>;
// What an out-parameter holds before the call, to show it was not written.
inline constexpr int kUntouched = -7;

struct MethodRow {
    const char* name;
    std::string reply;  // the device's scripted answer; empty: it answers from its state
    std::function<Outcome(CCommunicateManager&)> call;
    std::vector<std::string> frames;  // what must go on the wire, in order
    Outcome expected;
};

class CommandSetTest : public LinkTest {
protected:
    // The whole manager: the rows call every topic's methods.
    CCommunicateManager* Manager() { return GetCommunicateManager(); }

    // Runs every row on a fresh frame log; a scripted reply answers the one
    // (first) request of the row.
    void RunRows(const std::vector<MethodRow>& rows)
    {
        for (const MethodRow& row : rows) {
            SCOPED_TRACE(row.name);
            m_device.ClearMisbehaviour();
            m_device.ClearLog();
            if (!row.reply.empty())
                m_device.Misbehave("*", emulator::Misbehaviour().Reply(row.reply));
            Outcome outcome = row.call(*Manager());
            EXPECT_EQ(row.frames, Requests());
            EXPECT_EQ(row.expected, outcome);
        }
        m_device.ClearMisbehaviour();
    }
};

} // namespace linktest
