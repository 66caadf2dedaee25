// `platform/skin` — skin files applied as Qt style sheets; the shipped skins live in `Styles/`
// beside the executables.
//
// Form look: `skin::SkinFramework` ("SkinFramework1" on a styled window) turns a family skin
// name into one of our Qt style sheets in `Styles/`; the five sheets go with the command bar's
// five colour styles, and select on the family's flat-look values (`Appearance`, `BorderStyle`,
// `Style`) kept as dynamic properties; sheets never set fonts, so the INI font stays in force.
// Fonts and flat controls pass over the window "FRMMdi" and every window of the family's
// configuration program, recognised by executable name (`setConfigurationProgramNames`,
// "CFGConsXqj" by default). `PanelStatusBar` stands in for the status-bar control.
// `TA_CONFIG_FORM` rows keep the family's type names, key widths and value formats; a layout
// save replaces a window's rows in one transaction, leaves out a value too long for `VALOR`, and
// logs a rollback in KQERR.LOG.

#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace skin {

// The skinning control a styled window carries under the name "SkinFramework1". Its members
// keep the names the form look calls by name. A skin here is one of our style sheets
// (skinfile.h), and applying it makes it the window's style sheet, which Qt passes on to every
// control of the window.
class SkinFramework : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ApplyOptions READ ApplyOptions WRITE setApplyOptions)

public:
    explicit SkinFramework(QObject *parent = nullptr);

    // Loads the skin at `path` (a folder when `colourFile` names its colour file). False when
    // there is no style sheet for it: nothing is loaded then, and windows stay as they are.
    Q_INVOKABLE bool LoadSkin(const QString &path, const QString &colourFile = QString());
    // Gives the window the loaded skin; does nothing when none is loaded.
    Q_INVOKABLE void ApplyWindow(QWidget *window);

    // Kept for the caller: the options select parts of the skinning that style sheets do not
    // tell apart.
    int ApplyOptions() const { return m_options; }
    void setApplyOptions(int options) { m_options = options; }

    // The style sheet loaded last; empty when none.
    QString styleSheet() const { return m_sheet; }
    QString styleSheetFile() const { return m_file; }

private:
    QString m_sheet;
    QString m_file;
    int m_options = 0;
};

} // namespace skin
