#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace corvala::testing {

// Closes the modal windows a flow opens, one after the other, as a person would: each is
// recorded by its class name and the texts of its labels, then handed to the action (which
// clicks a button), or rejected when there is no action left.
class ModalWatcher {
public:
    struct Seen {
        QString className;
        QStringList labels;
    };

    ModalWatcher();
    ~ModalWatcher();

    // The next modal window gets this action instead of being rejected.
    void then(std::function<void(QDialog&)> action) { actions_.push_back(std::move(action)); }

    std::vector<Seen> seen;

private:
    void poll();

    QTimer timer_;
    std::vector<std::function<void(QDialog&)>> actions_;
    std::size_t nextAction_ = 0;
    QWidget* current_ = nullptr;
};

}  // namespace corvala::testing
