/*
 * Supports the command bar tests with a fixed environment, image and INI files, and simulated
 * mouse input. EnvGuard records variables when built and restores them when destroyed, and
 * BarContext holds one so that its values last as long as the context does. Box positions start as
 * twips in itemParts, become pixels in boxPixels, and feed boxCentre, whose point suits the mouse
 * helpers and pixel. Mouse events are delivered synchronously, so a test can check the bar as soon
 * as a helper returns.
 */
#include "tests/controls/commandbar/barfixture.h"

#include "controls/commandbar/barunits.h"
#include "platform/text/textfile.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

EnvGuard::EnvGuard(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        std::optional<QByteArray> value;
        // qgetenv gives an empty array for both an unset and an empty variable; without this check
        // an absent one would come back as set but empty.
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        m_saved.append({QByteArray(name), value});
    }
}

EnvGuard::~EnvGuard()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

// Restoring covers just the names given to the constructor; any other name set here outlives the
// guard.
void EnvGuard::set(const char *name, const QString &value)
{
    qputenv(name, value.toUtf8());
}

void EnvGuard::unset(const char *name)
{
    qunsetenv(name);
}

BarContext::BarContext()
    : m_env({"USERNAME", "COMPUTERNAME", "Qtr_DBNAME", "GDBNAME", "DBNAME"})
{
    m_env.set("USERNAME", QStringLiteral("ventas01"));
    m_env.set("COMPUTERNAME", QStringLiteral("pc7"));
    m_env.unset("Qtr_DBNAME");
    m_env.unset("GDBNAME");
    m_env.set("DBNAME", QStringLiteral("Empresa"));
}

void writeIni(const QString &path, const QStringList &lines)
{
    // A failed assertion leaves this function but not the calling test, which runs on.
    ASSERT_TRUE(text::writeLines(path, lines));
}

void writeSolidPng(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

QRect boxPixels(const UtilKep &bar, int index)
{
    return twips::toPixels(bar.itemParts(index).box);
}

QPoint boxCentre(const UtilKep &bar, int index)
{
    return boxPixels(bar, index).center();
}

void mouseMove(UtilKep &bar, const QPoint &position)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(position), bar.mapToGlobal(QPointF(position)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
}

void mouseClick(UtilKep &bar, const QPoint &position)
{
    const QPointF global = bar.mapToGlobal(QPointF(position));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(position), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    // Qt reports the buttons still held after the event, hence none on release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(position), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}

QColor pixel(const UtilKep &bar, const QPoint &position)
{
    // grab() is not const, so the cast is needed; it renders the whole bar on each call.
    return const_cast<UtilKep &>(bar).grab().toImage().pixelColor(position);
}

QColor colourOf(commandbar::Colour colour)
{
    return commandbar::toQColor(colour);
}

QStringList firstArguments(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).toString());
    return result;
}
