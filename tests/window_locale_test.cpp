// The texts Qt adds to the window itself, the rules text's context menu and its
// scroll bar's menu, are Japanese like the rest of the window, whatever language
// the desktop is set to (ctest runs these a second time with the language forced
// to C). Runs with the game's own application object (WindowTestMain.cpp).
#include "TovrelU.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The texts of a menu's entries, without the shortcut that follows a tab.
std::vector<std::string> EntryTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
}

class WindowLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's Japanese catalogue read on its own, so the expected texts do not
        // come from the application under test.
        ASSERT_TRUE(Japanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            << "qtbase_ja.qm is missing (scripts/install-deps.sh installs qt6-translations-l10n)";
        Form.show();
        Memo = Form.MemoRule;
        ASSERT_NE(Memo, nullptr);
    }

    // The Japanese texts of Qt's English ones; each must really differ from the
    // English, or the comparison would prove nothing.
    std::vector<std::string> InJapanese(const char* context, const std::vector<const char*>& english)
    {
        std::vector<std::string> texts;
        for (const char* source : english) {
            const QString text = Japanese.translate(context, source);
            EXPECT_FALSE(text.isEmpty() || text == QLatin1String(source)) << context << " \"" << source << "\"";
            texts.push_back(text.toStdString());
        }
        return texts;
    }

    QTranslator Japanese;
    TFormClock Form;
    QTextEdit* Memo = nullptr;
};

TEST_F(WindowLocale, RulesTextContextMenuIsJapanese)
{
    SCOPED_TRACE("system locale " + QLocale::system().name().toStdString());
    const std::unique_ptr<QMenu> menu(Memo->createStandardContextMenu());
    EXPECT_EQ(EntryTexts(*menu),
              InJapanese("QWidgetTextControl", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
}

TEST_F(WindowLocale, ScrollBarMenuIsJapanese)
{
    SCOPED_TRACE("system locale " + QLocale::system().name().toStdString());
    // The scroll bar builds its menu inside its handler and waits on it; the
    // entries are read while it is open, then it is closed.
    std::vector<std::string> seen;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            seen = EntryTexts(*menu);
            menu->close();
        }
    });
    QScrollBar* bar = Memo->verticalScrollBar();
    const QPoint middle = bar->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, bar->mapToGlobal(middle));
    QApplication::sendEvent(bar, &event);
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened) << "the scroll bar opened no menu";
    EXPECT_EQ(seen, InJapanese("QScrollBar",
                               {"Scroll here", "Top", "Bottom", "Page up", "Page down", "Scroll up", "Scroll down"}));
}

} // namespace
