#pragma once

#include "platform/dialogs.h"
#include "platform/display.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace corvala::testing {

// Records every message and answers questions from a script, in order. A question with no
// scripted answer fails the test and answers no.
class FakeDialogs final : public DialogService {
public:
    struct Shown {
        QString kind;  // "message", "yesno", "okcancel", "error", "preview"
        QString text;
        QString title;
        // The pages of a print preview.
        int pages = 0;
    };

    void answer(bool yes) { answers_.push_back(yes); }

    void showMessage(const QString& text, const QString& title) override;
    bool confirmYesNo(const QString& text, const QString& title) override;
    bool confirmOkCancel(const QString& text, const QString& title) override;
    void showError(const QString& text, bool beepFirst, const QString& title) override;
    void beep() override { ++beeps; }
    // Prints the document to a PDF file and records its text, as a reader of the preview sees it.
    void showPrintPreview(const QString& title, const QPageLayout& layout,
                          const std::function<void(QPagedPaintDevice&)>& print) override;

    QStringList texts() const;
    bool allAnswersUsed() const { return answers_.empty(); }

    std::vector<Shown> shown;
    int beeps = 0;

private:
    bool nextAnswer();
    std::deque<bool> answers_;
};

// Display modes and change outcomes as a test sets them.
class FakeDisplay final : public DisplaySettings {
public:
    DisplayMode now{1024, 768, 32, 60};
    std::vector<DisplayMode> offered;
    ModeChangeOutcome outcome = ModeChangeOutcome::Changed;

    struct Change {
        DisplayMode mode;
        bool withRefreshRate;
    };
    std::vector<Change> changes;

    DisplayMode current() const override { return now; }
    std::vector<DisplayMode> modes() const override { return offered; }
    ModeChangeOutcome change(const DisplayMode& mode, bool withRefreshRate) override;
};

class FakePower final : public SystemPower {
public:
    std::optional<std::string> failingStep;
    int restarts = 0;

    std::optional<std::string> requestRestart() override;
};

}  // namespace corvala::testing
