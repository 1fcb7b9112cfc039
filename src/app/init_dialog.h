#pragma once

#include <QLabel>
#include <QWidget>

#include <memory>

class QMovie;

namespace corvala {

class DialogService;
class Registry;

// The start-up picture: a borderless, always-on-top, centred window holding the skin's
// [Init Screen] picture from early start-up until the main window first shows.
class TInitDialog : public QWidget {
    Q_OBJECT
public:
    TInitDialog(const Registry& registry, const std::string& registryKey, DialogService& dialogs);
    ~TInitDialog() override;

    bool hasPicture() const { return hasPicture_; }

private:
    void loadPicture(const std::string& file);

    QLabel* Background;
    std::unique_ptr<QMovie> movie_;
    bool hasPicture_ = false;
};

}  // namespace corvala
