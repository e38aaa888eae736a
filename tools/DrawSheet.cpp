// tovrel_drawsheet: draws the card sheet and writes it as an indexed PNG.
//
//   tovrel_drawsheet SHEET.png [SHEET2X.png]
//   tovrel_drawsheet --scale S OUT.png
//   tovrel_drawsheet --help
//
// SHEET.png gets the sheet itself (resources/cards.png); SHEET2X.png, when
// given, the same sheet drawn at twice the size for screens with twice the
// pixels to the inch (resources/cards@2x.png). With --scale, OUT.png gets the
// sheet at any scale S from 0.5 to 4. Exits 0 when every picture was written,
// 1 when one cannot be, and 2 for a command line it does not take; an argument
// that starts with '-' is never taken for a file.
#include "Sheet.h"

#include <QImage>
#include <QString>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr const char* Usage =
    "usage: tovrel_drawsheet SHEET.png [SHEET2X.png]\n"
    "       tovrel_drawsheet --scale S OUT.png\n"
    "Draws the card sheet as an indexed PNG: SHEET.png at scale 1 (resources/cards.png),\n"
    "SHEET2X.png at scale 2 (resources/cards@2x.png), or OUT.png at the scale S.\n"
    "  --scale S   a decimal number from 0.5 to 4; a cell is round(72 S) x round(96 S) pixels\n"
    "  -h, --help  print this help and exit\n";

// The command line's mistake, said on one line, and exit code 2.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "tovrel_drawsheet: %s (see --help)\n", message.c_str());
    return 2;
}

// A scale as written: digits with at most one decimal point (1, 1.5, .75, 2.),
// from MinSheetScale to MaxSheetScale. No sign, exponent, "nan" or "inf".
std::optional<double> ReadScale(const std::string& text)
{
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    // The C locale (the program never sets another) reads '.' as the decimal point.
    const double scale = std::strtod(text.c_str(), nullptr);
    if (!(scale >= MinSheetScale && scale <= MaxSheetScale))
        return std::nullopt;
    return scale;
}

bool Write(double scale, const std::string& path)
{
    if (SheetImage(scale).save(QString::fromLocal8Bit(path.c_str()), "PNG"))
        return true;
    std::fprintf(stderr, "tovrel_drawsheet: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments)
        if (argument == "-h" || argument == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }

    std::optional<std::string> scaleText;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--scale" || argument.rfind("--scale=", 0) == 0) {
            if (scaleText)
                return Refuse("--scale given twice");
            if (argument == "--scale") {
                if (i + 1 == arguments.size())
                    return Refuse("--scale needs a number");
                scaleText = arguments[++i];
            } else {
                scaleText = argument.substr(std::string("--scale=").size());
            }
        } else if (!argument.empty() && argument[0] == '-') {
            return Refuse("unknown option " + argument);
        } else if (argument.empty()) {
            return Refuse("an empty file name");
        } else {
            files.push_back(argument);
        }
    }

    std::vector<std::pair<double, std::string>> pictures;
    if (scaleText) {
        const std::optional<double> scale = ReadScale(*scaleText);
        if (!scale)
            return Refuse("the scale must be a number from 0.5 to 4, not '" + *scaleText + "'");
        if (files.size() != 1)
            return Refuse(files.empty() ? "no output file" : "one output file with --scale");
        pictures.emplace_back(*scale, files[0]);
    } else {
        if (files.empty())
            return Refuse("no output file");
        if (files.size() > 2)
            return Refuse("too many files");
        pictures.emplace_back(1.0, files[0]);
        if (files.size() == 2)
            pictures.emplace_back(2.0, files[1]);
    }

    try {
        for (const auto& [scale, path] : pictures)
            if (!Write(scale, path))
                return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tovrel_drawsheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
