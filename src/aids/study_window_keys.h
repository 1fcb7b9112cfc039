#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace corvala {

// Makes a study window usable from the keyboard. Escape in it does what closing it by its field
// does, and the keyboard goes back to the window below. A window that takes the focus when shown
// lets the student use its list with the arrow keys and Enter at once; one beside a question
// leaves the focus with the question.
class StudyWindowKeys : public QObject {
    Q_OBJECT
public:
    enum class Focus { Take, Leave };

    // Belongs to the window; an empty close hides it.
    static void Install(QWidget& window, Focus focus, std::function<void()> close = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StudyWindowKeys(QWidget& window, Focus focus, std::function<void()> close);
    void takeFocus();
    void close();

    QWidget& window_;
    Focus focus_;
    std::function<void()> close_;
};

}  // namespace corvala
