#pragma once
// The program's command line: `TovrelP --deal N` starts with deal number N on
// the table, `--help` and `--version` print and end, and `--export FILE`,
// `--export-csv FILE` and `--import FILE` carry the record of games out and in
// and end, without a window. It is read before the application object exists,
// so a printed text or a refused argument needs no display and opens no window.

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the program.
struct TCommandLine {
    enum class TAction {
        Play,      // open the window, dealing Deal when there is one
        Print,     // print Text on standard output and end with status 0
        Refuse,    // print Text, one sentence, on standard error and end with status 2
        Export,    // write the whole record to Path as an export (JSON), and end
        ExportCsv, // write the record's games to Path as a table (CSV), and end
        Import,    // take the games of the record file or export at Path, and end
    };
    TAction Action = TAction::Play;
    std::optional<qint64> Deal;
    QString Text; // Print: ends with a newline; Refuse: one line without it
    QString Path; // Export, ExportCsv, Import: the file, as given
};

// What a command on the record said, and how the program ends.
struct TCommandAnswer {
    int Status = 0;
    QString Out;        // one sentence for standard output, or nothing
    QStringList Errors; // lines for standard error
};
// The status of a record command whose file (or record) could not be read or
// written at all.
constexpr int FailedStatus = 1;

// Runs Export, ExportCsv or Import on the record at recordPath, display-free:
// the export reads the record only (it may run while the game plays); the
// import adds the games not there yet, each replayed through the rules.
TCommandAnswer RunRecordCommand(const TCommandLine& line, const QString& recordPath);

// The exit status of a command line that ends the program at once.
constexpr int PrintedStatus = 0;
constexpr int RefusedStatus = 2;

// A deal's number as the command line takes it, and the deal dialog once the
// player's typing is brought to plain form: plain digits, nothing else, within
// the range of deal numbers; nothing otherwise.
std::optional<qint64> ReadDealNumber(const QString& text);

// Reads the arguments as the program got them, its own name first. The
// options Qt's application object takes for itself (-platform offscreen,
// -style fusion, -display :1 ...) are passed over here: the application object
// reads them from the same arguments afterwards.
TCommandLine ReadCommandLine(const QStringList& arguments);
