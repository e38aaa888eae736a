#pragma once
// The program's application object. It stands in for the run time's last-resort
// error handler: an exception that escapes an event handler (a range error, an
// overflow) is shown in an error box, that handler is abandoned, and the program
// goes on. It also maps the Japanese font names the window asks for onto fonts a
// Linux desktop has, speaks Japanese in Qt's own texts (the menus Qt gives the
// rules text and the scroll bars), and turns a failure to reach any display into
// one sentence.

#include <QApplication>
#include <QString>
#include <QTranslator>

#include <exception>

// The title the program shows on its message boxes: the program file's name
// without its folder, cut at its first dot, first character as it stands and
// the rest in lower case ("TovrelP" gives "Tovrelp").
QString ApplicationTitle(const QString& programFile);

// Points the window's Japanese font names at the IPA fonts, then at any other
// installed font that writes Japanese.
void InstallJapaneseFonts();

// Watches Qt's messages while the application object starts: if no display can
// be opened, the program ends with one plain sentence instead of Qt's report.
// Messages of a start that succeeds are passed on unchanged afterwards.
class TStartupGuard
{
protected:
    TStartupGuard();
    ~TStartupGuard();
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;

    // The display is open: hand Qt's messages back to the usual handler.
    void Release();
};

class TApplication : private TStartupGuard, public QApplication
{
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The error box: the error's text, an error icon and one OK button.
    static void ShowRunError(const QString& text);

private:
    // Qt's Japanese texts, installed for as long as the application runs.
    QTranslator QtTexts;
};

// Runs an event handler. An exception escaping it is shown in the error box and
// the rest of the handler is abandoned; the result then is false. The window
// runs its handlers through this, so an error in the game never unwinds
// through Qt's own code; the application's notify() does the same for anything
// else.
template <typename THandler> bool RunHandler(THandler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        TApplication::ShowRunError(QString::fromUtf8(error.what()));
    } catch (...) {
        TApplication::ShowRunError(QStringLiteral("不明なエラーが発生しました。"));
    }
    return false;
}
