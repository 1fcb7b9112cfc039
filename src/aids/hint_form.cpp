/*
 * Builds the tool windows that show a question's hint or its references: each is wholly filled,
 * without margins, by one rich-text viewer, and starts at 324 by 191 but can be resized.
 */
#include "hint_form.h"

#include <QVBoxLayout>

namespace corvala {

namespace {

constexpr QSize InitialSize(324, 191);

}  // namespace

TTextAidForm::TTextAidForm(const QString& caption, const QString& viewerName, QWidget* parent)
    : QWidget(parent, Qt::Tool), viewer_(new TRichTextViewer(this))
{
    setWindowTitle(caption);
    viewer_->setObjectName(viewerName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    resize(InitialSize);
}

// The base is built first, so viewer() already holds the viewer when Hint is set; the References
// window names its viewer Help.
THintForm::THintForm(QWidget* parent) : TTextAidForm(QStringLiteral("Hint"), QStringLiteral("Hint"), parent), Hint(viewer())
{
}

TRefForm::TRefForm(QWidget* parent)
    : TTextAidForm(QStringLiteral("References"), QStringLiteral("Help"), parent), Help(viewer())
{
}

}  // namespace corvala
