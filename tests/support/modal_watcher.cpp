/*
 * Polls every 5 ms for the active modal dialog and handles each new one once. It records the
 * dialog's class name and non-empty label texts, then runs the next queued action or rejects the
 * dialog.
 */
#include "modal_watcher.h"

#include <QApplication>
#include <QLabel>

namespace corvala::testing {

ModalWatcher::ModalWatcher()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
    timer_.start();
}

ModalWatcher::~ModalWatcher()
{
    timer_.stop();
}

void ModalWatcher::poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Skipping the dialog already handled keeps it from getting a second action while it is still
    // closing.
    if (!dialog || !dialog->isVisible() || dialog == current_)
        return;
    current_ = dialog;
    Seen entry{QString::fromLatin1(dialog->metaObject()->className()), {}};
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            entry.labels << label->text();
    seen.push_back(entry);
    if (nextAction_ < actions_.size())
        actions_[nextAction_++](*dialog);
    else
        dialog->reject();
    // Queued on the watcher's own timer, so it is dropped when the watcher goes first.
    QMetaObject::invokeMethod(&timer_, [this] { current_ = nullptr; }, Qt::QueuedConnection);
}

}  // namespace corvala::testing
