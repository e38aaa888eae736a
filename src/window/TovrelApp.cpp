#include "TovrelApp.h"

#include "Card.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

QString ApplicationTitle(const QString& programFile)
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

void InstallJapaneseFonts()
{
    struct TFace {
        const char* Name;
        QStringList Substitutes;
    };
    const TFace faces[] = {
        {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"}},
        {"ＭＳ ゴシック", {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"}},
        {"ＭＳ 明朝", {"IPAMincho", "Noto Serif CJK JP", "Noto Sans CJK JP"}},
    };
    // Whatever else is installed that writes Japanese comes last.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const TFace& face : faces) {
        QStringList substitutes = face.Substitutes;
        if (!japanese.isEmpty() && !substitutes.contains(japanese.first()))
            substitutes << japanese.first();
        QFont::insertSubstitutions(QString::fromUtf8(face.Name), substitutes);
    }
}

// --- start-up --------------------------------------------------------------

namespace
{

struct THeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

QtMessageHandler UsualHandler = nullptr;
bool Holding = false;

std::vector<THeldMessage>& Held()
{
    static std::vector<THeldMessage> messages;
    return messages;
}

void StartupHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The only fatal error while the application object starts is that no
        // window system could be reached.
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "TovrelP needs a graphical desktop: no display could be opened (DISPLAY is '%s').\n",
                     display.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (Holding)
        Held().push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

TStartupGuard::TStartupGuard()
{
    Holding = true;
    UsualHandler = qInstallMessageHandler(StartupHandler);
}

TStartupGuard::~TStartupGuard()
{
    Release();
}

void TStartupGuard::Release()
{
    if (!Holding)
        return;
    Holding = false;
    qInstallMessageHandler(UsualHandler);
    const std::vector<THeldMessage> held = std::exchange(Held(), {});
    for (const THeldMessage& message : held) {
        const QMessageLogContext context(message.File.isEmpty() ? nullptr : message.File.constData(), message.Line,
                                         message.Function.isEmpty() ? nullptr : message.Function.constData(),
                                         message.Category.isEmpty() ? nullptr : message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
}

// --- the application -------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : TStartupGuard(), QApplication(argc, argv)
{
    Release();
    // The desktop entry the game is installed with: Wayland desktops find the
    // window's name and icon through it.
    setDesktopFileName(QStringLiteral("org.tovrel.TovrelP"));
    // The player's data folder is named after the game, whatever its program
    // file is called: a copy under another name finds the same record.
    setApplicationName(QStringLiteral("TovrelP"));
    // For desktops that take the icon from the window (X11).
    QIcon icon;
    for (const char* size : {"48x48", "128x128"})
        icon.addPixmap(QPixmap::fromImage(
            ReadPng(QStringLiteral(":/hicolor/%1/apps/org.tovrel.TovrelP.png").arg(QLatin1String(size)))));
    setWindowIcon(icon);
    InstallJapaneseFonts();
    // The whole window speaks Japanese, so the texts Qt adds itself (the rules
    // text's context menu, the scroll bars' menus) do too, whatever language
    // the desktop is set to. Without the translations installed they stay in
    // English and the game plays the same.
    if (QtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&QtTexts);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // No exception may unwind through Qt's event loop: the handler that raised
    // it is abandoned here and its event counts as not handled.
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void TApplication::ShowRunError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok);
    box.exec();
}
