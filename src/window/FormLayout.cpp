#include "FormLayout.h"

#include "TableZoom.h"
#include "ui_TovrelU.h"

#include <QTextBlockFormat>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace
{
// The least gap left between two of the panel's controls, and at its ends.
constexpr int LeastGap = 2;
} // namespace

TFormLayout::TFormLayout(QWidget& form, Ui::TFormClock& design) : Form(form), Design(design)
{
    ApplyFontPixelSizes();
    Controls = {Design.ButtonStart, Design.ButtonNew,  Design.ButtonGiveUp, Design.PanelTime,
                Design.ButtonJidou, Design.ButtonRule, Design.ButtonClose};
    for (std::size_t i = 0; i < Controls.size(); ++i)
        Placed[i] = Controls[i]->geometry();
    DesignedWidth = Design.PanelMain->width();
    RulesBox = Design.MemoRule->geometry();
    RulesPixelSize = Design.MemoRule->font().pixelSize();
    RulesShownPixels = RulesPixelSize;
    SpaceRulesLines();
}

void TFormLayout::ApplyFontPixelSizes()
{
    // The design sizes its fonts in pixels, which a design file's font cannot
    // hold; it notes them beside the font as "fontPixelSize". The window's own
    // font comes first, so that the controls inherit it.
    QList<QWidget*> widgets = Form.findChildren<QWidget*>();
    widgets.prepend(&Form);
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

void TFormLayout::SpaceRulesLines()
{
    // The rules' lines stand one font height apart, so that all of them fit
    // the box; the Mincho font's own spacing is a little wider.
    QTextEdit* rules = Design.MemoRule;
    QTextBlockFormat spacing;
    spacing.setLineHeight(rules->font().pixelSize(), QTextBlockFormat::FixedHeight);
    QTextCursor all(rules->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
    rules->document()->clearUndoRedoStacks(); // the spacing is no edit of the player's
}

int TFormLayout::MinimumWidth() const
{
    int controls = 0;
    for (const QRect& place : Placed)
        controls += place.width();
    return controls + LeastGap * static_cast<int>(Placed.size() + 1);
}

int TFormLayout::MinimumHeight() const
{
    return static_cast<int>(std::ceil(TTableZoom::TableHeight * TTableZoom::MinZoom)) + Design.PanelMain->height();
}

void TFormLayout::LayOut() const
{
    const int panel = Design.PanelMain->height();
    Design.PanelMain->setGeometry(0, Form.height() - panel, Form.width(), panel);
    Design.TableArea->setGeometry(0, 0, Form.width(), Form.height() - panel);
    const int width = Design.PanelMain->width();
    if (width >= DesignedWidth) {
        // As designed, the close button anchored to the right edge.
        for (std::size_t i = 0; i + 1 < Controls.size(); ++i)
            Controls[i]->move(Placed[i].topLeft());
        Controls.back()->move(width - (DesignedWidth - Placed.back().left()), Placed.back().top());
        return;
    }
    // Narrower: every gap (the margins at the ends too) gives up the same share
    // of what it has beyond the least, so the controls keep their order and
    // their sizes and never touch.
    std::array<int, 8> gaps{};
    int previous = 0;
    for (std::size_t i = 0; i < Placed.size(); ++i) {
        gaps[i] = Placed[i].left() - previous;
        previous = Placed[i].left() + Placed[i].width();
    }
    gaps.back() = DesignedWidth - previous;
    int spare = 0;
    for (int gap : gaps)
        spare += gap - LeastGap;
    const int lost = DesignedWidth - width;
    const double keep = spare > 0 ? std::max(0.0, 1.0 - static_cast<double>(lost) / spare) : 0.0;
    int x = 0;
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        x += LeastGap + static_cast<int>(std::floor((gaps[i] - LeastGap) * keep));
        Controls[i]->move(x, Placed[i].top());
        x += Placed[i].width();
    }
}

void TFormLayout::ZoomRules(const TTableZoom& zoom)
{
    QTextEdit* rules = Design.MemoRule;
    const double ratio = zoom.Ratio();
    // The box's edges where the table's would stand, in the window's logical pixels.
    const QRect device = zoom.DeviceEdges(RulesBox);
    const QPoint from(static_cast<int>(std::lround(device.left() / ratio)),
                      static_cast<int>(std::lround(device.top() / ratio)));
    const QPoint to(static_cast<int>(std::lround((device.right() + 1) / ratio)),
                    static_cast<int>(std::lround((device.bottom() + 1) / ratio)));
    rules->setGeometry(QRect(from, to - QPoint(1, 1)));
    const int pixels = std::max(1, static_cast<int>(std::lround(RulesPixelSize * zoom.Zoom())));
    if (pixels == RulesShownPixels)
        return;
    RulesShownPixels = pixels;
    QFont font = rules->font();
    font.setPixelSize(pixels);
    rules->setFont(font);
    SpaceRulesLines();
}
