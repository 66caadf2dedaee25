#pragma once

#include <QLabel>

// A label that may be squeezed by its layout but never shows part of its text: where the text
// does not fit whole, it draws nothing (a cut "Se" reads as nonsense).
class WholeLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // True when the text fits the room the layout gave.
    bool showsText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
