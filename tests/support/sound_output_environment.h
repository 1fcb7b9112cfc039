#pragma once

#include "test_sound_server.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

namespace corvala::testing {

// For test programs built twice: once with the process's sound going to a sound server of the
// test's own (on any machine, with or without sound hardware), and once with no sound server to
// be reached, as on a machine without sound. Set up before the first test, stopped after the
// last; `server()` is the running server, null without one.
class SoundOutputEnvironment : public ::testing::Environment {
public:
    explicit SoundOutputEnvironment(bool withOutput) : withOutput_(withOutput) {}

    void SetUp() override
    {
        if (!withOutput_) {
            qputenv("PULSE_SERVER", "unix:/nonexistent/corvala-tests/no-sound-server");
            return;
        }
        server_ = std::make_unique<TestSoundServer>();
        const QString problem = server_->start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    void TearDown() override { server_.reset(); }

    TestSoundServer* server() const { return server_.get(); }

private:
    bool withOutput_;
    std::unique_ptr<TestSoundServer> server_;
};

}  // namespace corvala::testing
