#include "forms/panelstatusbar.h"

#include <QLabel>

PanelStatusBar::PanelStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QLabel *PanelStatusBar::addPanel(const QString &key)
{
    auto *label = new QLabel(this);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    addWidget(label);
    m_panels.append(label);
    return label;
}

QLabel *PanelStatusBar::panel(int position) const
{
    return position >= 1 && position <= m_panels.size() ? m_panels.at(position - 1) : nullptr;
}

QLabel *PanelStatusBar::panel(const QString &key) const
{
    for (QLabel *label : m_panels) {
        if (!key.isEmpty() && label->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return label;
    }
    return nullptr;
}
