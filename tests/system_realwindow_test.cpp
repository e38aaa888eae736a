// The real game in a real X server, driven from outside the way a player
// would: xdotool finds the window, moves the mouse and presses keys; ImageMagick's
// import takes screenshots; the pixels are compared with the card sheet.
// Started by in_xvfb.sh, which provides the X server; with
// TOVREL_SCALE=2 that server is a screen of 192 dpi, on which Qt magnifies the
// window twice: the game's geometry stays in its own pixels, the screenshots
// are compared with the large card sheet.
#include "Card.h"
#include "card_names.h"
#include "designed_table.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;

using TCardFace = TIdentity;
using card_names::Id;

struct TPileTop {
    int Pile;
    int Left, Top; // where its top card stands on the table
    TCardFace Face;
};

// The first deal from the sorted deck: what each of the twenty piles shows on
// top, and where.
const std::array<TPileTop, 20> FirstDealTops = [] {
    std::array<TPileTop, 20> tops{};
    for (int p = 1; p <= 20; ++p) {
        const int count = static_cast<int>(designed::FirstDeal[p].size());
        const designed::TSpot at = designed::Spot(p, count);
        tops[p - 1] = {p, at.X, at.Y, Id(designed::FirstDeal[p].back().Name)};
    }
    return tops;
}();

std::string Shell(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    const int rc = pclose(pipe);
    if (status != nullptr)
        *status = rc;
    return out;
}

std::string Trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

class RealWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* game = std::getenv("TOVREL_GAME");
        const char* work = std::getenv("TOVREL_WORK");
        ASSERT_NE(game, nullptr) << "run me through in_xvfb.sh, with TOVREL_GAME set";
        ASSERT_NE(work, nullptr);
        Work = work;
        if (const char* scale = std::getenv("TOVREL_SCALE"))
            Scale = std::atoi(scale);
        ASSERT_TRUE(Scale == 1 || Scale == 2) << "TOVREL_SCALE is 1 or 2";
        Game = fork();
        ASSERT_GE(Game, 0);
        if (Game == 0) {
            execl(game, game, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void TearDown() override
    {
        if (Game > 0) {
            kill(Game, SIGTERM);
            waitpid(Game, nullptr, 0);
        }
    }

    // Waits for a window whose name matches the pattern; returns its id or "".
    std::string FindWindow(const std::string& pattern, std::chrono::milliseconds patience = 10s)
    {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < until) {
            const std::string id =
                Trim(Shell("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null | head -n1"));
            if (!id.empty())
                return id;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    bool GameRunning() { return waitpid(Game, nullptr, WNOHANG) == 0; }

    // Reads the window's place on the screen (the client area's top-left).
    void ReadOrigin()
    {
        const std::string shell = Shell("xdotool getwindowgeometry --shell " + Window);
        const auto value = [&](const std::string& key) {
            const auto at = shell.find(key + "=");
            return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
        };
        OriginX = value("X");
        OriginY = value("Y");
        Width = value("WIDTH");
        Height = value("HEIGHT");
    }

    QImage Screenshot()
    {
        const std::string file = Work + "/screen.png";
        int status = 0;
        Shell("import -window root png:" + file + " 2>/dev/null", &status);
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    // The screen pixel at window pixel (x, y).
    QRgb At(const QImage& screen, int x, int y) const
    {
        return screen.pixel(OriginX + x * Scale, OriginY + y * Scale) & RGB_MASK;
    }

    // True when the card-sized area at window pixel (left, top) shows exactly
    // this face, pixel for pixel of the screen: on a 2x screen, the large sheet's.
    bool Shows(const QImage& screen, int left, int top, TCardFace face) const
    {
        const int width = CardWidth * Scale;
        const int height = CardHeight * Scale;
        const QImage cell = CardSheet(Scale)
                                .copy((face.Rank - 1) * width, face.Suit * height, width, height)
                                .convertToFormat(QImage::Format_RGB32);
        const QImage seen = screen.copy(OriginX + left * Scale, OriginY + top * Scale, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((seen.pixel(x, y) & RGB_MASK) != (cell.pixel(x, y) & RGB_MASK))
                    return false;
        return true;
    }

    bool Shows(const QImage& screen, designed::TSpot at, TCardFace face) const
    {
        return Shows(screen, at.X, at.Y, face);
    }

    // Takes screenshots until the condition holds or patience runs out.
    template <typename Condition> QImage WaitFor(Condition condition, std::chrono::milliseconds patience = 5s)
    {
        const auto until = std::chrono::steady_clock::now() + patience;
        QImage screen = Screenshot();
        while (!condition(screen) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(100ms);
            screen = Screenshot();
        }
        return screen;
    }

    void Xdo(const std::string& args)
    {
        int status = 0;
        Shell("xdotool " + args + " 2>&1", &status);
        EXPECT_EQ(status, 0) << "xdotool " << args;
    }

    // Moves the pointer to window pixel (x, y) of the game window.
    std::string To(int x, int y) const
    {
        return "mousemove " + std::to_string(OriginX + x * Scale) + " " + std::to_string(OriginY + y * Scale) + " ";
    }

    std::string Work;
    pid_t Game = -1;
    std::string Window;
    int Scale = 1; // screen pixels to a window pixel
    int OriginX = 0, OriginY = 0, Width = 0, Height = 0;
};

constexpr QRgb Teal = qRgb(0, 128, 128) & RGB_MASK;
constexpr QRgb Silver = qRgb(192, 192, 192) & RGB_MASK;
constexpr QRgb White = qRgb(255, 255, 255) & RGB_MASK;

// The places of the bottom panel's controls, in window pixels.
constexpr int PanelTop = 644;
constexpr int StartX = 32 + 37, StartY = PanelTop + 12 + 12;
constexpr int GiveUpX = 213 + 37, GiveUpY = PanelTop + 13 + 12;

TEST_F(RealWindow, PlaysAndGivesUpInARealXServer)
{
    Window = FindWindow("トランプソリテア　ラズミナ");
    ASSERT_FALSE(Window.empty()) << "the game window never appeared";
    ReadOrigin();
    // The window keeps its designed size in its own pixels.
    ASSERT_EQ(Width, 960 * Scale);
    ASSERT_EQ(Height, 685 * Scale);

    // While idle, the table fills with faces stamped at random on a white picture.
    const auto inkOnTable = [&](const QImage& screen) {
        int ink = 0;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 110; x += 3) { // left of the rules text
                const QRgb c = At(screen, x, y);
                if (c != White && c != (qRgb(240, 240, 240) & RGB_MASK) && c != (qRgb(252, 254, 252) & RGB_MASK))
                    ++ink;
            }
        return ink > 20;
    };
    ASSERT_TRUE(inkOnTable(WaitFor(inkOnTable, 10s))) << "no faces were stamped while idle";

    // Start: the sorted deck's deal, on a teal table with a silver time panel.
    Xdo(To(StartX, StartY) + "click 1");
    const auto dealt = [&](const QImage& screen) {
        for (const TPileTop& top : FirstDealTops)
            if (!Shows(screen, top.Left, top.Top, top.Face))
                return false;
        return true;
    };
    QImage screen = WaitFor(dealt);
    for (const TPileTop& top : FirstDealTops)
        EXPECT_TRUE(Shows(screen, top.Left, top.Top, top.Face)) << "pile " << top.Pile;
    for (const auto& [x, y] : {std::pair{300, 300}, {600, 620}, {940, 20}, {700, 300}})
        EXPECT_EQ(At(screen, x, y), Teal) << x << "," << y;
    EXPECT_EQ(At(screen, 382 + 72, PanelTop + 12 + 3), Silver) << "time panel";

    // Drag the Ace of spades (top of pile 8) over the left of the table: it
    // goes to its dial pile, on the King of spades at four o'clock (pile 12).
    const designed::TSpot aceOfSpades = designed::Spot(8, 5), itsHour = designed::Spot(12, 2);
    const designed::TSpot sixOfHearts = designed::Spot(8, 4);
    Xdo(To(aceOfSpades.X + 30, aceOfSpades.Y + 40) + "mousedown 1");
    for (const auto& [x, y] : {std::pair{800, 400}, {600, 380}, {400, 340}, {300, 320}})
        Xdo(To(x, y) + "sleep 0.05");
    Xdo("mouseup 1");
    screen = WaitFor([&](const QImage& s) { return Shows(s, itsHour, Id("AS")); });
    EXPECT_TRUE(Shows(screen, itsHour, Id("AS"))) << "Ace of spades on the dial";
    EXPECT_TRUE(Shows(screen, sixOfHearts, Id("6H"))) << "6 of hearts uncovered on pile 8";

    // Double-click the 9 of hearts (top of pile 3): it goes onto the 8 of hearts
    // at eleven o'clock (pile 19).
    const designed::TSpot nineOfHearts = designed::Spot(3, 5), ninesHour = designed::Spot(19, 2);
    const designed::TSpot aceOfHearts = designed::Spot(3, 4);
    Xdo(To(nineOfHearts.X + 36, nineOfHearts.Y + 60) + "click --repeat 2 --delay 80 1");
    screen = WaitFor([&](const QImage& s) { return Shows(s, ninesHour, Id("9H")); });
    EXPECT_TRUE(Shows(screen, ninesHour, Id("9H"))) << "9 of hearts on the dial";
    EXPECT_TRUE(Shows(screen, aceOfHearts, Id("AH"))) << "Ace of hearts uncovered on pile 3";

    // Give up: the message appears; closing it ends the game, and the cards vanish.
    Xdo(To(GiveUpX, GiveUpY) + "click 1");
    const std::string box = FindWindow("^Tovrelp$");
    ASSERT_FALSE(box.empty()) << "no give-up message";
    Xdo("windowfocus --sync " + box + " key Return");
    const auto cardsGone = [&](const QImage& s) {
        for (const TPileTop& top : FirstDealTops)
            if (top.Pile != 3 && top.Pile != 8 && top.Pile != 12 && top.Pile != 19 &&
                Shows(s, top.Left, top.Top, top.Face))
                return false;
        return !Shows(s, itsHour, Id("AS")) && !Shows(s, ninesHour, Id("9H")) && !Shows(s, sixOfHearts, Id("6H"));
    };
    screen = WaitFor(cardsGone);
    EXPECT_TRUE(cardsGone(screen)) << "cards still on the table after the give-up message closed";
    EXPECT_TRUE(FindWindow("^Tovrelp$", 500ms).empty()) << "the message is still open";
    EXPECT_TRUE(GameRunning());
}

// Takes back a move and a move with its auto-play sweep, and makes them
// again, with the keys, checking the table on the screen each time: what the
// player saw before the move comes back pixel for pixel.
TEST_F(RealWindow, UndoAndRedoBringBackWhatTheTableShowed)
{
    Window = FindWindow("トランプソリテア　ラズミナ");
    ASSERT_FALSE(Window.empty()) << "the game window never appeared";
    ReadOrigin();
    const auto table = [&](const QImage& screen) { return screen.copy(OriginX, OriginY, 960 * Scale, 644 * Scale); };
    // Waits until the table stops changing (a sweep slides its cards for a
    // while) and differs from `from`; returns it.
    const auto settled = [&](const QImage& from) {
        QImage last = table(Screenshot());
        WaitFor(
            [&](const QImage& screen) {
                const QImage now = table(screen);
                const bool still = now == last && now != from;
                last = now;
                return still;
            },
            15s);
        return last;
    };
    const auto shows = [&](const QImage& expected) {
        return table(WaitFor([&](const QImage& screen) { return table(screen) == expected; })) == expected;
    };

    Xdo(To(StartX, StartY) + "click 1"); // the sorted deck's deal; the rules text hides
    const auto dealt = [&](const QImage& screen) {
        for (const TPileTop& top : FirstDealTops)
            if (!Shows(screen, top.Left, top.Top, top.Face))
                return false;
        return true;
    };
    ASSERT_TRUE(dealt(WaitFor(dealt)));
    // The first click of the double-click below puts the 9 of hearts down
    // where it lay, which leaves the table as it looks.
    const QImage fresh = table(Screenshot());

    // A move: the 9 of hearts double-clicked onto the 8 of hearts at eleven.
    const designed::TSpot nineOfHearts = designed::Spot(3, 5);
    Xdo(To(nineOfHearts.X + 36, nineOfHearts.Y + 60) + "click --repeat 2 --delay 80 1");
    const QImage moved = settled(fresh);
    ASSERT_TRUE(Shows(Screenshot(), designed::Spot(19, 2), Id("9H"))) << "the 9 of hearts went to the dial";
    Xdo("key ctrl+z");
    EXPECT_TRUE(shows(fresh)) << "undo brings back the deal as it showed";
    Xdo("key ctrl+shift+z");
    EXPECT_TRUE(shows(moved)) << "redo brings back the move";

    // Auto-play on: every fitting card slides to the dial (a step of its own).
    Xdo(To(586 + 37, PanelTop + 14 + 12) + "click 1");
    const QImage swept = settled(moved);
    ASSERT_NE(swept, moved) << "switching auto-play on swept nothing";
    // From the keys: the 9 of clubs (top of pile 1) onto the 10 of diamonds
    // (pile 7), then the 3 of spades (pile 2) onto the 4 of spades (pile 4),
    // which frees the King of diamonds for the dial: a move with its sweep.
    Xdo("key 1 key 7");
    const QImage beforeMove = settled(swept);
    Xdo("key 2 key 4");
    const QImage afterSweep = settled(beforeMove);
    ASSERT_NE(beforeMove, swept) << "the 9 of clubs did not move";
    ASSERT_TRUE(Shows(Screenshot(), designed::Spot(10, 2), Id("KD")))
        << "the sweep sent the King of diamonds to the dial";
    Xdo("key ctrl+z");
    EXPECT_TRUE(shows(beforeMove)) << "undo takes the move and its sweep back together";
    Xdo("key ctrl+y");
    EXPECT_TRUE(shows(afterSweep)) << "redo makes them again";
    EXPECT_TRUE(GameRunning());
}

} // namespace
