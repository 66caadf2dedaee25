/*
 * Checks how skin names are turned into .qss style sheets, how SkinFramework loads and applies
 * them, and which fonts stand in for the Windows ones. The first tests use tiny sheets in a
 * temporary folder; the later one loads the shipped sheets and looks at the pixels drawn. LoadSkin
 * must come before ApplyWindow, which puts the loaded sheet on one window.
 */
#include "platform/skin/fontsubstitutes.h"
#include "platform/skin/skinfile.h"
#include "platform/skin/skinframework.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The skins shipped beside the executables.
QString shippedStyles()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Styles");
}

// Makes missing parent folders first. The ASSERT needs a void function and leaves only this
// helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Collects Qt's warnings while it lives (style sheets report parse errors that way only).
class WarningTrap
{
public:
    // Qt's handler is a plain function, so the previous one is kept in a static. Only one trap may
    // live at a time: a second would overwrite it with the trap's own handler.
    WarningTrap() { s_previous = qInstallMessageHandler(&WarningTrap::handle); }
    ~WarningTrap() { qInstallMessageHandler(s_previous); }
    // The list outlives each trap, so a test must clear it before it starts collecting.
    static QStringList &warnings()
    {
        static QStringList list;
        return list;
    }

private:
    // Warnings are kept and not passed on; debug and info messages are dropped.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings().append(message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// Only the last suffix is replaced, so "WinXP.Luna.cjstyles" gives "WinXP.Luna.qss". For a folder,
// the colour file names the sheet inside it: "iTunes" with "Normalitunes.ini" gives
// "iTunes/Normalitunes.qss". The path returned has the spelling on disk, whatever case was asked
// for.
TEST(SkinFile, FamilyNamesFindOurStyleSheets)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Styles/Vista.qss")), "a");
    writeFile(dir.filePath(QStringLiteral("Styles/WinXP.Luna.qss")), "b");
    writeFile(dir.filePath(QStringLiteral("Styles/iTunes/Normalitunes.qss")), "c");
    const QString base = dir.path() + u'/';
    struct Case { QString path; QString colour; QString found; };
    const QList<Case> cases = {
        {base + QStringLiteral("Styles\\Vista.cjstyles"), QString(), QStringLiteral("Vista")},
        {base + QStringLiteral("styles\\VISTA.cjstyles"), QString(), QStringLiteral("Vista")},
        {base + QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString(),
         QStringLiteral("WinXP.Luna")},
        {base + QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini"),
         QStringLiteral("iTunes/Normalitunes")},
        {base + QStringLiteral("Styles\\ITUNES\\"), QStringLiteral("normalitunes.INI"),
         QStringLiteral("iTunes/Normalitunes")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(skin::styleSheetPath(c.path, c.colour),
                  dir.filePath(QStringLiteral("Styles/") + c.found + QStringLiteral(".qss")))
            << c.path.toStdString();
    }
    // No such sheet was written here: a skin that is not found reads as empty text, not as an
    // error.
    EXPECT_TRUE(skin::readStyleSheet(skin::styleSheetPath(
                    base + QStringLiteral("Styles\\Office2007.cjstyles"))).isEmpty());
}

TEST(SkinFramework, LoadsAndAppliesOnlyWhatItFound)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Styles/Vista.qss")), "QWidget { color: red; }");
    skin::SkinFramework skin;
    EXPECT_EQ(skin.objectName(), QStringLiteral("SkinFramework1"));
    QWidget window;
    window.setStyleSheet(QStringLiteral("QLabel { color: blue; }"));

    EXPECT_FALSE(skin.LoadSkin(dir.filePath(QStringLiteral("Styles/Missing.cjstyles"))));
    // With nothing loaded, applying must leave the window's own sheet alone.
    skin.ApplyWindow(&window);
    EXPECT_EQ(window.styleSheet(), QStringLiteral("QLabel { color: blue; }"));

    EXPECT_TRUE(skin.LoadSkin(dir.filePath(QStringLiteral("Styles\\Vista.cjstyles"))));
    skin.ApplyWindow(&window);
    // The sheet is replaced, not added to: the QLabel rule is gone.
    EXPECT_EQ(window.styleSheet(), QStringLiteral("QWidget { color: red; }"));

    // A skin that cannot be loaded drops the one loaded before.
    EXPECT_FALSE(skin.LoadSkin(dir.filePath(QStringLiteral("Styles/Missing.cjstyles"))));
    EXPECT_TRUE(skin.styleSheet().isEmpty());
}

// Every shipped skin parses, colours the window, and draws a flat text box with a single line
// in its border colour.
TEST(SkinFramework, ShippedSkinsParseAndDrawFlatBoxes)
{
    struct Case { QString path; QString colour; QColor window; QColor border; };
    const QString styles = shippedStyles() + u'/';
    // QColor ignores the alpha of a number like 0xdfe8f6 and makes it opaque, so it compares equal
    // to a drawn colour.
    const QList<Case> cases = {
        {styles + QStringLiteral("Office2007.cjstyles"), QString(), QColor(0xdfe8f6),
         QColor(0x8db2e3)},
        {styles + QStringLiteral("Vista.cjstyles"), QString(), QColor(0xeeeeee),
         QColor(0x9a9a9a)},
        {styles + QStringLiteral("WinXP.Luna.cjstyles"), QString(), QColor(0xece9d8),
         QColor(0xa5a08a)},
        {styles + QStringLiteral("WinXP.Royale.cjstyles"), QString(), QColor(0xebebf0),
         QColor(0x9996ad)},
        {styles + QStringLiteral("iTunes"), QStringLiteral("Normalitunes.ini"), QColor(0xd6d6d6),
         QColor(0x8c8c8c)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        WarningTrap::warnings().clear();
        // One trap for each skin, so a warning is reported under the skin named in the trace.
        WarningTrap trap;
        QWidget window;
        auto *box = new QLineEdit(&window);
        // Set before the sheet is applied, because Qt matches property selectors when it polishes
        // the widget.
        box->setProperty("Appearance", 0);
        (new QVBoxLayout(&window))->addWidget(box);
        skin::SkinFramework skin;
        ASSERT_TRUE(skin.LoadSkin(c.path, c.colour));
        skin.ApplyWindow(&window);
        window.resize(200, 60);
        // The sheet's colours reach the palette on polishing, which would otherwise wait until the
        // window is shown.
        window.ensurePolished();
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(WarningTrap::warnings(), QStringList());
        EXPECT_EQ(window.palette().color(QPalette::Window), c.window);
        // The middle of the top edge, away from the corners: a box at (9, 9) and 182 wide gives
        // (100, 9). Widget and picture coordinates agree at a pixel ratio of 1.
        const QPoint edge = box->geometry().topLeft() + QPoint(box->width() / 2, 0);
        EXPECT_EQ(QColor(picture.pixel(edge)), c.border);
    }
}

// Registered twice on purpose: a second call must do no harm. QFontInfo gives the font really
// used, not the one asked for, so one of the expected families has to be installed.
TEST(FontSubstitutes, WindowsFontsResolveToInstalledOnes)
{
    skin::registerFontSubstitutes();
    skin::registerFontSubstitutes();
    for (const char *family : {"Segoe UI", "Tahoma", "MS Sans Serif", "Courier New"}) {
        const QString resolved = QFontInfo(QFont(QString::fromLatin1(family))).family();
        EXPECT_TRUE(resolved.startsWith(QStringLiteral("Liberation"))
                    || resolved.startsWith(QStringLiteral("DejaVu")))
            << family << " -> " << resolved.toStdString();
    }
    // Looks at the table itself, as the check above would also pass through the system's own font
    // matching.
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("Segoe UI"))
                    .contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
}
