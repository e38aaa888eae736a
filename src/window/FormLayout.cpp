#include "FormLayout.h"

#include "ui_TovrelU.h"

#include <QTextBlockFormat>
#include <QTextCursor>

TFormLayout::TFormLayout(QWidget& form, Ui::TFormClock& design) : Form(form), Design(design)
{
    ApplyFontPixelSizes();
    CloseButtonMargin = Design.PanelMain->width() - Design.ButtonClose->geometry().right() - 1;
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

void TFormLayout::LayOut() const
{
    const int panel = Design.PanelMain->height();
    Design.PanelMain->setGeometry(0, Form.height() - panel, Form.width(), panel);
    Design.TableArea->setGeometry(0, 0, Form.width(), Form.height() - panel);
    Design.ButtonClose->move(Design.PanelMain->width() - CloseButtonMargin - Design.ButtonClose->width(),
                             Design.ButtonClose->y());
}
