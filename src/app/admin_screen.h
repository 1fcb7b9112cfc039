#pragma once

#include "reports/student_log_rows.h"
#include "screen.h"

#include <QObject>

#include <string>
#include <vector>

class QTreeWidget;

namespace corvala {

class ImageButton;
class TForm1;

// The administrators' overview: every user with their password and the last and best results of
// each of their tests, printed as the student log. Reached from the add-user form; it changes no
// stored data.
class AdminScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit AdminScreen(TForm1& form);
    ~AdminScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    void btnAdminPrintClick();
    void btnAdminDoneClick();

    // The assignment table's listing events while this screen lists.
    void AssignmentListStart() { listing_.AssignmentListStart(); }
    void Assignment(const std::string& assignmentId) { listing_.Assignment(assignmentId); }

    // The assignment each line shows; -1 on the line of a user without a test.
    int AssignmentOfLine(int line) const;
    // The lines listed when the screen was last entered, as the student log prints them.
    std::vector<QStringList> LogLines() const;

    QTreeWidget* AdminListView;
    ImageButton* btnAdminPrint;
    ImageButton* btnAdminDone;

private:
    void fillList();

    TForm1& form_;
    reports::StudentLogListing listing_;
    std::vector<reports::StudentLogRow> rows_;
    // Set while the student log is being produced: a second click waits for it.
    bool printing_ = false;
};

}  // namespace corvala
