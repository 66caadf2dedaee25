#pragma once

#include <QProxyStyle>

// The program's look: the style Qt chose, with the few pictures that windows show at start-up
// (a toolbar's overflow button, the grid's order pictures) drawn rather than read from image
// files. The first image file a process reads costs it a look through every image plug-in.
class ProgramStyle : public QProxyStyle
{
public:
    // `base` names the style beneath, as the style factory knows it; empty, the platform's.
    explicit ProgramStyle(const QString &base = QString());

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap picture, const QStyleOption *option = nullptr,
                           const QWidget *widget = nullptr) const override;
};
