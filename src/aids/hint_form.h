#pragma once

#include "rich_text_viewer.h"

#include <QWidget>

#include <string_view>

namespace corvala {

// A sizeable tool window over the test screen that shows one text of the current question in a
// rich-text viewer filling the window. The hint and the reference windows are two of these.
class TTextAidForm : public QWidget {
    Q_OBJECT
public:
    // Loads the question's text into the viewer (see TRichTextViewer::LoadText).
    RichTextLoad LoadText(std::string_view text) { return viewer_->LoadText(text); }
    void ClearText() { viewer_->clear(); }
    TRichTextViewer* viewer() const { return viewer_; }

protected:
    TTextAidForm(const QString& caption, const QString& viewerName, QWidget* parent);

private:
    TRichTextViewer* viewer_;
};

// The hint of the current question.
class THintForm final : public TTextAidForm {
    Q_OBJECT
public:
    explicit THintForm(QWidget* parent = nullptr);

    TRichTextViewer* const Hint;
};

// The references of the current question.
class TRefForm final : public TTextAidForm {
    Q_OBJECT
public:
    explicit TRefForm(QWidget* parent = nullptr);

    TRichTextViewer* const Help;
};

}  // namespace corvala
