#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

// A status bar made of panels, as the family's windows lay theirs out: each panel has a
// position (from 1), an optional key, a width, a text and a tool tip.
class PanelStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit PanelStatusBar(QWidget *parent = nullptr);

    // Adds a panel after the others; the key is its object name.
    QLabel *addPanel(const QString &key = QString());
    int panelCount() const { return int(m_panels.size()); }
    // nullptr when there is no such panel.
    QLabel *panel(int position) const;
    QLabel *panel(const QString &key) const;

private:
    QList<QLabel *> m_panels;
};
