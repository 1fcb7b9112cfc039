#pragma once

#include "course_list_window.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace corvala {

class ImageButton;

// The definition as the glossary window shows it: every part in braces taken out, braces
// included. A "{" without a "}" after it ends the text there; a "}" without its "{" stays.
QString WithoutBraceMarkup(QString definition);

// The glossary's list of terms beside the main window; a click on a term shows it.
class TGlossaryForm final : public TCourseListWindow {
    Q_OBJECT
public:
    explicit TGlossaryForm(QWidget* parent = nullptr);

    void clear();
    void addTerm(const QString& term);
    // Places the window against the main window, whose top-left corner is given; also when the
    // main window is dragged.
    void placeBeside(const QPoint& mainWindowTopLeft);

    // The student chose a term.
    std::function<void(const QString& term)> OnTerm;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One term of the glossary with its definition, in a large panel over the main window.
class TGlossaryScreen final : public QWidget, public Skinned {
    Q_OBJECT
public:
    explicit TGlossaryScreen(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;
    void showTerm(const QString& term, const QString& definition);
    void placeBeside(const QPoint& mainWindowTopLeft);

    QLabel* Term;
    QLabel* Definition;
    ImageButton* btnClose;

    // The window was closed by its button.
    std::function<void()> OnClose;

protected:
    // Escape closes the window as its button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnCloseClick();
};

}  // namespace corvala
