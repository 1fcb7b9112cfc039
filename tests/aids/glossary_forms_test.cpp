/*
 * Tests the glossary's two windows and the helper that strips brace markup from definitions.
 * TGlossaryForm lists terms and reports a clicked term through OnTerm. TGlossaryScreen shows one
 * term with its definition, passed through that stripping, and reports each close through OnClose.
 */
#include "aids/glossary_forms.h"
#include "aids/special_list_box.h"
#include "skins/image_button.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace corvala {
namespace {

TEST(GlossaryForms, DefinitionsLoseWhatIsInBraces)
{
    // Everything from a '{' up to the next '}' is dropped. An unclosed '{' drops the rest of the
    // text, and a lone '}' stays.
    const std::vector<std::pair<QString, QString>> cases{
        {"A {b}cell{/b} holds a {i}value{/i}.", "A cell holds a value."},
        {"no markup", "no markup"},
        {"{whole}", ""},
        {"open {never closed", "open "},
        {"a } alone {x}stays", "a } alone stays"},
        {"{}{}{}", ""},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(WithoutBraceMarkup(given), shown) << given.toStdString();
}

TEST(GlossaryForms, AClickOnATermChoosesItAndBelowTheLastNothing)
{
    TGlossaryForm list;
    list.addTerm(QStringLiteral("Cell"));
    list.addTerm(QStringLiteral("Formula"));
    QStringList chosen;
    list.OnTerm = [&chosen](const QString& term) { chosen << term; };
    list.show();
    QWidget* viewport = list.ListBox1->viewport();
    const QRect second = list.ListBox1->visualItemRect(list.ListBox1->item(1));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
    // A point 3 pixels above the viewport's bottom lies below the last of the two terms, so it
    // chooses nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 3));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Formula")});
    EXPECT_EQ(list.size(), QSize(167, 306));
    list.placeBeside({100, 50});
    // The list is placed 460 to the right of and 30 below the given point.
    EXPECT_EQ(list.pos(), QPoint(560, 80));
}

TEST(GlossaryForms, TheTermWindowShowsTheTermAndClosesByItsButtonOrEscape)
{
    TGlossaryScreen window;
    int closed = 0;
    window.OnClose = [&closed] { ++closed; };
    window.showTerm(QStringLiteral("Cell"), QStringLiteral("Where a {b}row{/b} meets a column."));
    window.show();
    EXPECT_EQ(window.Term->text(), QStringLiteral("Cell"));
    EXPECT_EQ(window.Definition->text(), QStringLiteral("Where a row meets a column."));
    EXPECT_EQ(window.size(), QSize(619, 325));
    window.placeBeside({100, 50});
    // This window sits 10 to the right of and 11 below the given point.
    EXPECT_EQ(window.pos(), QPoint(110, 61));
    window.btnClose->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed, 1);
    // Shown again so that Escape is tested on its own. Each close calls OnClose once more.
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace corvala
