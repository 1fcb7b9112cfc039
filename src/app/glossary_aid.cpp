/*
 * Owns the glossary's two windows, each built on first use by an OnDemand factory that applies the
 * skin and wires its callback. The search field toggles the term list: the movie pauses while the
 * list shows and resumes when it hides. Picking a term looks up its definition, shows it in the
 * term window and hides the list; closing the term window resumes the movie. Terms are read into
 * the list only while listRead_ is false, which CourseOpened resets.
 */
#include "glossary_aid.h"

#include "aids/glossary_forms.h"
#include "aids/study_window_keys.h"
#include "main_form.h"
#include "movie_area.h"
#include "movies_done.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "store_failure.h"

namespace corvala {

GlossaryAid::GlossaryAid(TForm1& form)
    : form_(form),
      list_([this] {
          auto list = std::make_unique<TGlossaryForm>(&form_);
          list->ApplySkin(form_.Skin());
          list->OnTerm = [this](const QString& term) { ListBox1Click(term); };
          // The study-window keys take focus, and their callback is SearchFieldClick, so they
          // toggle the list the same way the search field does.
          StudyWindowKeys::Install(*list, StudyWindowKeys::Focus::Take, [this] { SearchFieldClick(); });
          return list;
      }),
      term_([this] {
          auto window = std::make_unique<TGlossaryScreen>(&form_);
          window->ApplySkin(form_.Skin());
          window->OnClose = [this] { btnCloseClick(); };
          return window;
      })
{
}

GlossaryAid::~GlossaryAid() = default;

TGlossaryForm& GlossaryAid::GlossaryForm()
{
    return list_.get();
}

TGlossaryScreen& GlossaryAid::GlossaryScreen()
{
    return term_.get();
}

void GlossaryAid::SearchFieldClick()
{
    TMovieArea* area = form_.MovieAreaIfMade();
    TGlossaryForm& list = GlossaryForm();
    if (list.isVisible()) {
        list.hide();
        if (area)
            area->ResumeIfPaused();
        return;
    }
    // Before the list opens, the movies-done window and the other study windows are hidden, so
    // only the list stands beside the main window.
    if (TMoviesDone* moviesDone = form_.MoviesDoneIfMade())
        moviesDone->hide();
    form_.HideStudyWindows();
    // Terms are read once per course; later showings reuse the filled list.
    if (!listRead_)
        readTerms();
    list.placeBeside(form_.pos());
    list.show();
    if (area)
        area->PauseIfPlaying();
}

void GlossaryAid::readTerms()
{
    TGlossaryForm& list = GlossaryForm();
    list.clear();
    TCourses& courses = form_.Courses();
    // The store is positioned on the selected course before its title and terms are read.
    courses.GoToCourseId(form_.Session().SelectedCourseId);
    list.setCourseTitle(QString::fromStdString(courses.GetTitle()));
    if (TGlossary* glossary = form_.Glossary()) {
        // The callback captures the list by reference and is cleared right after ListTerms, so the
        // glossary holds no callback into the list afterwards.
        glossary->OnGlossaryTerm = [&list](const std::string& term) { list.addTerm(QString::fromStdString(term)); };
        glossary->ListTerms();
        glossary->OnGlossaryTerm = nullptr;
    }
    listRead_ = true;
}

void GlossaryAid::ListBox1Click(const QString& term)
{
    TGlossary* glossary = form_.Glossary();
    if (!glossary)
        return;
    const auto definition = glossary->GetTerm(term.toStdString());
    // On a failed lookup the store error is shown and no term window opens; the list stays shown.
    if (!definition) {
        ShowStoreFailure(form_.Dialogs(), definition.status());
        return;
    }
    TGlossaryScreen& window = GlossaryScreen();
    window.showTerm(term, QString::fromStdString(*definition));
    window.placeBeside(form_.pos());
    window.show();
    window.raise();
    // Only the list hides; the movie stays paused until the term window's close button calls
    // btnCloseClick.
    GlossaryForm().hide();
}

void GlossaryAid::btnCloseClick()
{
    if (TMovieArea* area = form_.MovieAreaIfMade())
        area->ResumeIfPaused();
}

void GlossaryAid::HideAll()
{
    // made() returns null for a window never built, so hiding does not create one.
    if (TGlossaryForm* list = list_.made())
        list->hide();
    if (TGlossaryScreen* window = term_.made())
        window->hide();
}

void GlossaryAid::Place()
{
    // Only visible windows move; hidden ones get placed by placeBeside when they are next shown.
    if (TGlossaryForm* list = list_.made(); list && list->isVisible())
        list->placeBeside(form_.pos());
    if (TGlossaryScreen* window = term_.made(); window && window->isVisible())
        window->placeBeside(form_.pos());
}

}  // namespace corvala
