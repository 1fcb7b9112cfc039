#pragma once

#include "on_demand.h"

#include <QString>

namespace corvala {

class TForm1;
class TGlossaryForm;
class TGlossaryScreen;

// The course glossary beside the movie pages: the list of terms the search field opens, and
// the window that shows a chosen term with its definition. Both are made when first shown; the
// list is read from the course's glossary then, and again after another course was opened.
class GlossaryAid {
public:
    explicit GlossaryAid(TForm1& form);
    ~GlossaryAid();

    // Another course was opened: its terms are read when the list is next shown.
    void CourseOpened() { listRead_ = false; }
    // The search field: shows the list, or hides it when it is shown.
    void SearchFieldClick();
    void HideAll();
    // The main window moved: the windows shown follow it.
    void Place();

    TGlossaryForm& GlossaryForm();
    TGlossaryScreen& GlossaryScreen();
    TGlossaryForm* GlossaryFormIfMade() const { return list_.made(); }
    TGlossaryScreen* GlossaryScreenIfMade() const { return term_.made(); }

private:
    void readTerms();
    void ListBox1Click(const QString& term);
    void btnCloseClick();

    TForm1& form_;
    OnDemand<TGlossaryForm> list_;
    OnDemand<TGlossaryScreen> term_;
    bool listRead_ = false;
};

}  // namespace corvala
