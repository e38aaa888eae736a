#pragma once
// A window's parts found as a player or a screen reader finds them: a button
// by its caption, and what a widget says to a screen reader.

#include <QAccessible>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

inline QPushButton* Button(QWidget& window, const QString& caption)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

inline QString Accessible(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(text) : QString();
}
