#include "TimePanel.h"

#include "LabelWindow.h"
#include "WindowColours.h"

#include <QLabel>

TTimePanel::TTimePanel(QLabel& label) : Label(label)
{
    SetColour(clBtnFace);
    Label.setAccessibleName(QStringLiteral("経過時間"));
    Describe();
}

void TTimePanel::GameStarts()
{
    // From now on the panel changes every second: where it pays, it gets a
    // window of its own for that (made here, not at start-up, which it would
    // only slow down).
    if (!Window)
        Window = TLabelWindow::Cover(&Label);
    SetColour(clSilver);
}

void TTimePanel::MarkWin()
{
    SetColour(clFuchsia);
}

void TTimePanel::ShowTime(std::chrono::seconds spent)
{
    const auto elapsed = spent.count();
    SetText(QString::asprintf("%3d分%2d秒", static_cast<int>(elapsed / 60 % 60), static_cast<int>(elapsed % 60)));
}

void TTimePanel::SetColour(const QColor& colour)
{
    QPalette panel = Label.palette();
    panel.setColor(QPalette::Window, colour);
    Label.setPalette(panel);
    if (Window)
        Window->Repaint();
}

void TTimePanel::SetText(const QString& text)
{
    if (Label.text() == text)
        return;
    Label.setText(text);
    Describe();
    if (Window)
        Window->Repaint();
}

void TTimePanel::Describe()
{
    Label.setAccessibleDescription(Label.text().trimmed());
}
