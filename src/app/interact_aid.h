#pragma once

#include "on_demand.h"

#include <QString>

#include <memory>

class QUrl;

namespace corvala {

class ExecutableChooser;
class TForm1;
class TLinks;
class WindowFinder;

// The interact field of the movie pages: the course's links when it has any, otherwise the
// program the course works with beside its movies, brought up or started.
class InteractAid {
public:
    explicit InteractAid(TForm1& form);
    ~InteractAid();

    // Shows the links window, or hides it when it is shown; without links, brings up the
    // companion program.
    void InteractFieldClick();
    void Hide();

    TLinks& Links();
    TLinks* LinksIfMade() const { return links_.made(); }

    // Where running programs are looked for and how the student is asked for a program; the
    // desktop's own unless replaced (tests replace them).
    void useWindowFinder(std::unique_ptr<WindowFinder> finder);
    void useExecutableChooser(std::unique_ptr<ExecutableChooser> chooser);

private:
    std::unique_ptr<TLinks> makeLinks();
    void launchCompanion();
    void openLink(const QUrl& link);
    void openFile(const QString& file);

    TForm1& form_;
    OnDemand<TLinks> links_;
    std::unique_ptr<WindowFinder> windowFinder_;
    std::unique_ptr<ExecutableChooser> executableChooser_;
};

}  // namespace corvala
