#pragma once

#include "app/course_selection_screen.h"
#include "app/genesis_screen.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "demo_installation.h"
#include "fake_dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvala::testing {

// Starts the player on the installation with the tests' stand-ins for the desktop, in its skin,
// shown; the desktop's "open" action goes to `open`.
inline std::unique_ptr<TForm1> StartPlayer(const DemoFolder& demo, FakeDialogs& dialogs, FakeDisplay& display,
                                           FakePower& power, std::function<void(const QString&)> open = {})
{
    if (!open)
        open = [](const QString&) {};
    auto form = std::make_unique<TForm1>(ShellServices{dialogs, display, power, [] { return true; }, demo.path(),
                                                       (demo / "registry.ini").string(), std::move(open)});
    EXPECT_FALSE(form->StartupFailed());
    EXPECT_EQ(form->LoadSkin(form->Config().GraphicDir, form->Config().SkinDir), QString());
    form->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return form;
}

// Signs Ann up on a fresh installation, or in again, opens the course with the title and goes on
// from its introduction to the movie pages.
inline void OpenCourseAsAnn(TForm1& form, const QString& title)
{
    if (form.CurrentScreen() == TScreenKind::skRegistration) {
        SignUpAnn(form.Registration());
    } else {
        form.Login().edtUserName->setText(QStringLiteral("Ann"));
        form.Login().edtPassword->setText(QStringLiteral("Secret"));
        form.Login().btnLogin->click();
    }
    CourseSelectionScreen& courses = form.CourseSelection();
    const auto lines = courses.CourseListbox->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    courses.CourseListbox->setCurrentItem(lines.front());
    courses.btnSelectCourse->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skGenesis);
    form.Genesis().btnGenesisContinue->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skMoviePage);
}

}  // namespace corvala::testing
