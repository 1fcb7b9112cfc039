#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace corvala {

// Every plain message box and confirmation the player shows goes through this service, so that
// the flows that ask can run headless with scripted answers.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Information with an OK button; the title defaults to the application title.
    virtual void showMessage(const QString& text, const QString& title = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool confirmYesNo(const QString& text, const QString& title = {}) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool confirmOkCancel(const QString& text, const QString& title = {}) = 0;
    // A failure, preceded by the default beep when asked.
    virtual void showError(const QString& text, bool beepFirst, const QString& title = {}) = 0;
    virtual void beep() = 0;
    // The print preview of a paged document, from which the user prints it; `print` draws the
    // document's pages on the device it is handed, laid out on the given paper.
    virtual void showPrintPreview(const QString& title, const QPageLayout& layout,
                                  const std::function<void(QPagedPaintDevice&)>& print) = 0;
};

// Message boxes of the desktop, owned by the given window when there is one.
class MessageBoxDialogs final : public DialogService {
public:
    explicit MessageBoxDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    void showMessage(const QString& text, const QString& title) override;
    bool confirmYesNo(const QString& text, const QString& title) override;
    bool confirmOkCancel(const QString& text, const QString& title) override;
    void showError(const QString& text, bool beepFirst, const QString& title) override;
    void beep() override;
    void showPrintPreview(const QString& title, const QPageLayout& layout,
                          const std::function<void(QPagedPaintDevice&)>& print) override;

private:
    QWidget* owner_;
};

}  // namespace corvala
