#pragma once

#include "rtf_reader.h"

#include <QTextBrowser>

#include <string_view>

namespace corvala {

// The read-only viewer of a hint or a reference: rich text or plain text, wrapped at the width
// of the viewer, with a vertical scroll bar. Its text cannot be copied out: it cannot be
// selected, the copy keys do nothing, there is no context menu, and nothing is ever handed to a
// clipboard or a drag, not even when a program selects the text.
class TRichTextViewer final : public QTextBrowser {
    Q_OBJECT
public:
    explicit TRichTextViewer(QWidget* parent = nullptr);

    // Replaces the text: every line-feed character (code 10) is removed, the text is loaded as
    // rich text or plain text, and the view moves to its start.
    RichTextLoad LoadText(std::string_view text);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace corvala
