#pragma once

#include <QProcess>
#include <QString>

namespace corvala::testing {

// An X server of the test's own (Xvfb, no window manager) on a display number it picks itself,
// stopped when the object goes.
class TestXServer {
public:
    TestXServer() = default;
    ~TestXServer();
    TestXServer(const TestXServer&) = delete;
    TestXServer& operator=(const TestXServer&) = delete;

    // Whether Xvfb is installed at all.
    static bool available();
    // Starts the server; an empty string then, else the problem.
    QString start();
    // Its display name, such as ":12".
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

}  // namespace corvala::testing
