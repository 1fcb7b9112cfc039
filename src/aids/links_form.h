#pragma once

#include "links.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QScrollArea;
class QToolButton;

namespace corvala {

class DialogService;

// Where a course's links come from: its product file, the skin's picture folder that holds the
// entries' pictures, and the course's media folder that its links may name.
struct LinksSource {
    std::string productIni;
    QString pictureFolder;
    QString mediaFolder;
};

// The links of the current course, each a picture, a description and an underlined
// "Click Here..." label; the picture and the label open the link. Odd entries have the picture on
// the left, even ones on the right. The entries are made by the first LoadLinks, so that making
// the window costs next to nothing.
class TLinks final : public QWidget {
    Q_OBJECT
public:
    TLinks(DialogService& dialogs, std::unique_ptr<PdfViewerProbe> pdfViewer, QWidget* parent = nullptr);

    // Fills the window from the course's product file and returns how many entries it shows
    // (0 to 15). Entries past that number are hidden, also those an earlier course showed.
    int LoadLinks(const LinksSource& source);

    // Opens link n (1 to 15) as a click on its picture or label does: an invalid link or a PDF
    // without a viewer is answered with an error message; otherwise OnOpen gets the address.
    void SpeedButtonClick(int n);

    // The student chose a link that may be opened.
    std::function<void(const QUrl&)> OnOpen;

    // The controls of entry n (1 to 15); null before the first LoadLinks.
    QToolButton* SpeedButton(int n) const;
    QLabel* Descr(int n) const;
    QLabel* Link(int n) const;
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QToolButton* picture = nullptr;
        QLabel* description = nullptr;
        QLabel* link = nullptr;
    };

    void makeEntries();
    void fillEntry(int n, const LinkEntry& entry, const QString& pictureFolder);
    const Entry* entryAt(int n) const;

    DialogService& dialogs_;
    std::unique_ptr<PdfViewerProbe> pdfViewer_;
    QScrollArea* scroll_;
    QWidget* content_;
    std::array<Entry, MaxLinks> entries_{};
    bool entriesMade_ = false;
    LinksSource source_;
};

}  // namespace corvala
