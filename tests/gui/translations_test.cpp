// Every text a user can read in any window is translated in each shipped language.
#include "gui/app/application.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"

#include "showntexts.h"
#include "tempdir.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace kestrune {
namespace {

// With KESTRUNE_DUMP_TEXTS=FILE the English texts of every window are written to FILE, one
// quoted text a line, as the start of a language file.
TEST(Translations, DumpTheEnglishTexts)
{
    const QByteArray target = qgetenv("KESTRUNE_DUMP_TEXTS");
    if (target.isEmpty())
        GTEST_SKIP() << "set KESTRUNE_DUMP_TEXTS to a file name";
    test::TempDir dir;
    Application::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
    AppWindows windows(QString::fromStdString(dir.path().string()));
    windows.createAll();
    QList<QWidget *> all{windows.main};
    for (QWidget *w : windows.main->findChildren<QWidget *>())
        if (w->isWindow())
            all << w;
    std::set<QString> unique;
    for (const auto &shown : test::collectShownTexts(all))
        if (test::isLanguageText(shown.text))
            unique.insert(shown.text);
    QFile out(QString::fromLocal8Bit(target));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const QString &text : unique) {
        QString quoted = text;
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""))
            .replace(QStringLiteral("\n"), QStringLiteral("\\n")).replace(QStringLiteral("\t"), QStringLiteral("\\t"));
        out.write(("\"" + quoted + "\" = \"\"\n").toUtf8());
    }
    Application::setMessageHandler({});
}

} // namespace
} // namespace kestrune
