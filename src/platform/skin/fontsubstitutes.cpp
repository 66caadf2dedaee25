/*
 * Fills Qt's font substitution table, giving each listed Windows family an ordered list of two
 * fonts to try when the family itself is missing.
 */
#include "platform/skin/fontsubstitutes.h"

#include <QFont>
#include <QStringList>

namespace skin {

void registerFontSubstitutes()
{
    // The initialiser of a function static runs on the first call only, even when several threads
    // call at once; the bool merely gives it something to initialise.
    static const bool registered = [] {
        const QStringList sans = {QStringLiteral("Liberation Sans"),
                                  QStringLiteral("DejaVu Sans")};
        // Verdana is a wide face, so it tries DejaVu Sans, the wider of the two, first.
        const QStringList wide = {QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Liberation Sans")};
        const QStringList serif = {QStringLiteral("Liberation Serif"),
                                   QStringLiteral("DejaVu Serif")};
        const QStringList mono = {QStringLiteral("Liberation Mono"),
                                  QStringLiteral("DejaVu Sans Mono")};
        for (const char *family : {"Segoe UI", "Tahoma", "MS Sans Serif", "Microsoft Sans Serif",
                                   "Arial", "Calibri", "Trebuchet MS", "MS Shell Dlg",
                                   "MS Shell Dlg 2"})
            QFont::insertSubstitutions(QString::fromLatin1(family), sans);
        QFont::insertSubstitutions(QStringLiteral("Verdana"), wide);
        for (const char *family : {"Times New Roman", "Georgia", "Cambria"})
            QFont::insertSubstitutions(QString::fromLatin1(family), serif);
        for (const char *family : {"Courier New", "Consolas", "Lucida Console"})
            QFont::insertSubstitutions(QString::fromLatin1(family), mono);
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace skin
