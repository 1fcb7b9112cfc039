/*
 * Test doubles for the dialog, display and power services that record each call in public members
 * for the test to inspect. Questions take their answers in order from the queue that answer()
 * fills. A print preview is really printed to a PDF and read back as its text and page count.
 */
#include "fake_dialogs.h"

#include "pdf_text.h"
#include "temp_folder.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

namespace corvala::testing {

void FakeDialogs::showMessage(const QString& text, const QString& title)
{
    shown.push_back({QStringLiteral("message"), text, title});
}

bool FakeDialogs::confirmYesNo(const QString& text, const QString& title)
{
    shown.push_back({QStringLiteral("yesno"), text, title});
    return nextAnswer();
}

bool FakeDialogs::confirmOkCancel(const QString& text, const QString& title)
{
    shown.push_back({QStringLiteral("okcancel"), text, title});
    return nextAnswer();
}

void FakeDialogs::showError(const QString& text, bool beepFirst, const QString& title)
{
    // The beep goes through beep(), so it is counted in beeps before the error is recorded.
    if (beepFirst)
        beep();
    shown.push_back({QStringLiteral("error"), text, title});
}

void FakeDialogs::showPrintPreview(const QString& title, const QPageLayout& layout,
                                   const std::function<void(QPagedPaintDevice&)>& print)
{
    const TempFolder folder;
    const std::filesystem::path pdf = folder / "preview.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        writer.setPageLayout(layout);
        print(writer);
    }
    const PdfContent content = ReadPdf(pdf);
    shown.push_back({QStringLiteral("preview"), content.text, title, content.pages});
}

QStringList FakeDialogs::texts() const
{
    QStringList result;
    for (const Shown& entry : shown)
        result << entry.text;
    return result;
}

bool FakeDialogs::nextAnswer()
{
    if (answers_.empty()) {
        // The question was recorded just before, so shown.back() is the one that had no answer.
        ADD_FAILURE() << "unexpected question: " << shown.back().text.toStdString();
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

ModeChangeOutcome FakeDisplay::change(const DisplayMode& mode, bool withRefreshRate)
{
    changes.push_back({mode, withRefreshRate});
    // Every request is recorded, but the current mode follows only a successful change.
    if (outcome == ModeChangeOutcome::Changed)
        now = mode;
    return outcome;
}

std::optional<std::string> FakePower::requestRestart()
{
    // A set failingStep is reported and the restart is not counted.
    if (failingStep)
        return failingStep;
    ++restarts;
    return std::nullopt;
}

}  // namespace corvala::testing
