#pragma once

#include "controls/commandbar/utilkep.h"
#include "tests/support/programfolder.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Environment variables set for one test and put back afterwards.
class EnvGuard
{
public:
    EnvGuard(std::initializer_list<const char *> names);
    ~EnvGuard();
    void set(const char *name, const QString &value);
    void unset(const char *name);

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// The context the bar reads from the environment: user VENTAS01, computer PC7, database EMPRESA.
class BarContext
{
public:
    BarContext();

private:
    EnvGuard m_env;
};

// A file of the given lines, written as the family writes its INI files.
void writeIni(const QString &path, const QStringList &lines);
// A PNG of one solid colour.
void writeSolidPng(const QString &path, const QSize &size, const QColor &colour);

QRect boxPixels(const UtilKep &bar, int index);
QPoint boxCentre(const UtilKep &bar, int index);
void mouseMove(UtilKep &bar, const QPoint &position);
void mouseClick(UtilKep &bar, const QPoint &position);
// The colour of one pixel of the bar as it paints itself.
QColor pixel(const UtilKep &bar, const QPoint &position);
QColor colourOf(commandbar::Colour colour);
// The first argument of each signal the spy caught, as text.
QStringList firstArguments(const QSignalSpy &spy);
